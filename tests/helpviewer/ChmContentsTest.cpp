// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the outline of a help file from its contents page.
#include "helpviewer/ChmContents.h"

#include <QTest>

using Topic = ChmContents::Topic;
using Topics = QList<Topic>;

namespace {

// The list item is left open, as help compilers write it. Both values go in as given, so a caller
// that wants a special character in them has to write the entity itself. The two-argument arg()
// fills both places in one pass, so a percent sign in the name cannot swallow the page.
QString sitemap(const QString& name, const QString& page)
{
    return QStringLiteral(
               R"(<li><object type="text/sitemap"><param name="Name" value="%1"><param name="Local" value="%2"></object>)")
        .arg(name, page);
}

} // namespace

class ChmContentsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by the _data ending and runs parse() once for each row.
    void parse_data();
    void parse();
};

void ChmContentsTest::parse_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Topics>("topics");

    // Depth counts the lists open around a topic, less one: three opened lists give 2, and the two
    // closings before the last topic bring it back to 0. A fragment stays part of the page.
    QTest::newRow("nested") << QStringLiteral("<ul>")
            + sitemap(QStringLiteral("欢迎"), QStringLiteral("index.html")) + QStringLiteral("<ul>")
            + sitemap(QStringLiteral("选择字数"), QStringLiteral("length.html")) + QStringLiteral("<ul>")
            + sitemap(QStringLiteral("换 一 个"), QStringLiteral("length.html#another"))
            + QStringLiteral("</ul></ul>") + sitemap(QStringLiteral("附录"), QStringLiteral("more.html"))
            + QStringLiteral("</ul>")
                            << Topics { { QStringLiteral("欢迎"), QStringLiteral("index.html"), 0 },
                                        { QStringLiteral("选择字数"), QStringLiteral("length.html"), 1 },
                                        { QStringLiteral("换 一 个"), QStringLiteral("length.html#another"), 2 },
                                        { QStringLiteral("附录"), QStringLiteral("more.html"), 0 } };
    QTest::newRow("site properties are no topic")
        << QStringLiteral(
               R"(<object type="text/site properties"><param name="Window Styles" value="0x800025"></object><ul>)")
            + sitemap(QStringLiteral("A"), QStringLiteral("a.html")) + QStringLiteral("</ul>")
        << Topics { { QStringLiteral("A"), QStringLiteral("a.html"), 0 } };
    // Local comes before Name here, so the result may not depend on the order of the parameters.
    QTest::newRow("capitals, other attributes, line breaks") << QStringLiteral(
        "<UL>\r\n<LI> <OBJECT TYPE=\"text/sitemap\">\r\n<PARAM NAME=\"ImageNumber\" VALUE=\"1\">\r\n"
        "<PARAM NAME=\"Local\" VALUE=\"b.html\">\r\n<PARAM NAME=\"Name\" VALUE=\"B\">\r\n</OBJECT>\r\n</UL>")
                                                             << Topics { { QStringLiteral("B"),
                                                                           QStringLiteral("b.html"), 0 } };
    // A heading that only groups others is kept, with an empty page.
    QTest::newRow("heading without a page")
        << QStringLiteral(R"(<ul><li><object type="text/sitemap"><param name="Name" value="Part"></object></ul>)")
        << Topics { { QStringLiteral("Part"), QString(), 0 } };
    // The page alone does not make a topic.
    QTest::newRow("nameless topic left out")
        << QStringLiteral("<ul>") + sitemap(QString(), QStringLiteral("a.html")) + QStringLiteral("</ul>")
        << Topics {};
    QTest::newRow("entities") << QStringLiteral("<ul>")
            + sitemap(QStringLiteral("Q &amp; A &lt;1&gt;"), QStringLiteral("q&amp;a.html"))
            + QStringLiteral("</ul>")
                              << Topics { { QStringLiteral("Q & A <1>"), QStringLiteral("q&a.html"), 0 } };
    // The depth stops at 0 instead of going negative, and a topic outside any list also gets 0.
    QTest::newRow("more closing than opening lists")
        << QStringLiteral("</ul></ul>") + sitemap(QStringLiteral("A"), QStringLiteral("a.html"))
        << Topics { { QStringLiteral("A"), QStringLiteral("a.html"), 0 } };
    // The name has been read by then, but only the closing tag completes a topic.
    QTest::newRow("object never closed")
        << QStringLiteral(R"(<ul><li><object type="text/sitemap"><param name="Name" value="A">)") << Topics {};
    QTest::newRow("empty") << QString() << Topics {};
}

void ChmContentsTest::parse()
{
    QFETCH(QString, page);
    QFETCH(Topics, topics);
    // The lists are compared whole, so order, depth and number of topics count as well.
    QCOMPARE(ChmContents::parse(page), topics);
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(ChmContentsTest)
#include "ChmContentsTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the links of help pages lead.
#include "helpviewer/ChmLink.h"

#include <QTest>

// The two questions are not opposites: a file: link has no path inside the help file and does not
// lead outside either, so a caller cannot take the lack of a path as leave to hand the link to the
// desktop.
class ChmLinkTest : public QObject {
    Q_OBJECT
private slots:
    void pathInside_data();
    void pathInside();
    void leadsOutside_data();
    void leadsOutside();
    void urlOfComesBack();
};

void ChmLinkTest::pathInside_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("path"); // empty: the link does not lead into the help file

    QTest::newRow("viewer address") << QStringLiteral("ms-its:/figures.html") << QStringLiteral("/figures.html");
    // A bare relative link is taken from the root of the help file, and the path always comes back
    // with a leading slash.
    QTest::newRow("relative") << QStringLiteral("figures.html") << QStringLiteral("/figures.html");
    QTest::newRow("relative picture") << QStringLiteral("images/flower.png")
                                      << QStringLiteral("/images/flower.png");
    QTest::newRow("from the root") << QStringLiteral("/style.css") << QStringLiteral("/style.css");
    QTest::newRow("fragment dropped") << QStringLiteral("ms-its:/time.html#up") << QStringLiteral("/time.html");
    QTest::newRow("query dropped") << QStringLiteral("ms-its:/time.html?x=1") << QStringLiteral("/time.html");
    // The name of the help file before the double colon is dropped; only the object's path
    // remains.
    QTest::newRow("long form") << QStringLiteral("ms-its:help.chm::/aids.html") << QStringLiteral("/aids.html");
    QTest::newRow("long form, other case")
        << QStringLiteral("MS-ITS:Help.chm::/aids.html") << QStringLiteral("/aids.html");
    // The missing slash is added, so both spellings give one path.
    QTest::newRow("long form without slash")
        << QStringLiteral("ms-its:help.chm::aids.html") << QStringLiteral("/aids.html");
    QTest::newRow("its") << QStringLiteral("its:help.chm::/keys.html") << QStringLiteral("/keys.html");
    QTest::newRow("MSITStore") << QStringLiteral("mk:@MSITStore:help.chm::/keys.html")
                               << QStringLiteral("/keys.html");
    QTest::newRow("dot segments") << QStringLiteral("ms-its:/images/../index.html")
                                  << QStringLiteral("/index.html");
    // Steps above the root are ignored: two of them from "/" still end at "/index.html".
    QTest::newRow("climbing above the root")
        << QStringLiteral("ms-its:/../../index.html") << QStringLiteral("/index.html");
    // The escapes are decoded as UTF-8, three bytes to a character here: E5 B8 AE is 帮 and E5 8A
    // A9 is 助.
    QTest::newRow("percent-encoded") << QStringLiteral("ms-its:/%E5%B8%AE%E5%8A%A9.html")
                                     << QStringLiteral("/帮助.html");
    QTest::newRow("space") << QStringLiteral("ms-its:/two%20words.html") << QStringLiteral("/two words.html");
    QTest::newRow("web") << QStringLiteral("https://www.example.com/") << QString();
    QTest::newRow("plain web") << QStringLiteral("http://www.example.com") << QString();
    QTest::newRow("mail") << QStringLiteral("mailto:help@example.com") << QString();
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << QString();
    // The root alone names no object, so there is no path.
    QTest::newRow("root only") << QStringLiteral("ms-its:/") << QString();
    QTest::newRow("empty") << QString() << QString();
    // Without a path there is no file to name, even though a fragment is given.
    QTest::newRow("fragment only") << QStringLiteral("#up") << QString();
}

void ChmLinkTest::pathInside()
{
    QFETCH(QString, link);
    QFETCH(QString, path);
    const auto inside = ChmLink::pathInside(QUrl(link));
    // value_or() makes a missing path and an empty one look alike, which is why an empty column
    // can stand for "not inside".
    QCOMPARE(inside.value_or(QString()), path);
}

void ChmLinkTest::leadsOutside_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("outside");
    QTest::newRow("https") << QStringLiteral("https://www.example.com") << true;
    // QUrl turns the scheme into small letters when it parses the link.
    QTest::newRow("http, capitals") << QStringLiteral("HTTP://www.example.com") << true;
    QTest::newRow("mail") << QStringLiteral("mailto:help@example.com") << true;
    QTest::newRow("page") << QStringLiteral("ms-its:/index.html") << false;
    QTest::newRow("relative") << QStringLiteral("index.html") << false;
    // Neither this nor the script link counts as leading outside; the web and mail links above do.
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
}

void ChmLinkTest::leadsOutside()
{
    QFETCH(QString, link);
    QFETCH(bool, outside);
    QCOMPARE(ChmLink::leadsOutside(QUrl(link)), outside);
}

// Takes each path through urlOf() and back through pathInside(). The samples cover a path without
// its slash and one with a space and characters beyond ASCII, which have to survive the encoding.
void ChmLinkTest::urlOfComesBack()
{
    for (const QString& path :
         { QStringLiteral("/index.html"), QStringLiteral("images/flower.png"), QStringLiteral("/帮助 页.html") }) {
        const QUrl url = ChmLink::urlOf(path);
        QCOMPARE(url.scheme(), QStringLiteral("ms-its"));
        // "images/flower.png" comes back as "/images/flower.png".
        QCOMPARE(ChmLink::pathInside(url).value_or(QString()), path.startsWith(u'/') ? path : u'/' + path);
        // The viewer's address resolves the pages' relative links.
        const QString resolved
            = ChmLink::pathInside(url.resolved(QUrl(QStringLiteral("style.css")))).value_or(QString());
        // Works out the page's folder by dropping the last section: "images/flower.png" leaves
        // "images", which becomes "/images/style.css". "/index.html" leaves nothing, which gives
        // "//style.css", and the final replace() makes one slash of the two.
        QCOMPARE(resolved,
                 path.section(u'/', 0, -2, QString::SectionSkipEmpty)
                     .prepend(u'/')
                     .append(QStringLiteral("/style.css"))
                     .replace(QStringLiteral("//"), QStringLiteral("/")));
    }
}

QTEST_GUILESS_MAIN(ChmLinkTest)
#include "ChmLinkTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the pages of the shipped help file and following their links.
#include "helpviewer/ChmBrowser.h"
#include "helpviewer/ChmFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

const QString helpSources = QStringLiteral(JW_SOURCE_DIR "/help");

QByteArray sourceBytes(const QString& relativePath)
{
    QFile file(helpSources + u'/' + relativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Receives the links that the viewer hands to the desktop.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class ChmBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsPagesInTheirCharset();
    void resources_data();
    void resources();
    void links_data();
    void links();

private:
    ChmFile m_file;
    LinkRecorder m_recorder;
};

void ChmBrowserTest::initTestCase()
{
    QVERIFY(m_file.open(helpSources + QStringLiteral("/help.chm")));
    for (const char* scheme : { "http", "https", "mailto" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
}

void ChmBrowserTest::cleanupTestCase()
{
    for (const char* scheme : { "http", "https", "mailto" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void ChmBrowserTest::init() { m_recorder.opened.clear(); }

void ChmBrowserTest::showsPagesInTheirCharset()
{
    ChmBrowser browser(m_file);
    browser.showPage(m_file.defaultTopic());
    QCOMPARE(browser.source(), QUrl(QStringLiteral("ms-its:/index.html")));
    QCOMPARE(browser.documentTitle(), QStringLiteral("欢迎使用键舞飞花"));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("键舞飞花是一个练习中文打字的小程序")));
    const QVariant picture
        = browser.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/keyboard.png")));
    // The page's picture came out of the help file (the document keeps it
    // decoded once it has laid the page out).
    QSize size;
    if (picture.typeId() == QMetaType::QPixmap)
        size = qvariant_cast<QPixmap>(picture).size();
    else if (picture.typeId() == QMetaType::QImage)
        size = qvariant_cast<QImage>(picture).size();
    else
        size = QImage::fromData(picture.toByteArray()).size();
    QCOMPARE(size, QSize(220, 86));
}

void ChmBrowserTest::resources_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source"); // file under help/ it must give; empty: nothing

    const int image = QTextDocument::ImageResource;
    const int style = QTextDocument::StyleSheetResource;
    QTest::newRow("picture relative to the page") << "/index.html" << image << "images/keyboard.png"
                                                  << "images/keyboard.png";
    QTest::newRow("style sheet") << "/figures.html" << style << "style.css"
                                 << "style.css";
    QTest::newRow("from the root") << "/figures.html" << image << "/images/flower.png"
                                   << "images/flower.png";
    QTest::newRow("resolved address") << "/figures.html" << image << "ms-its:/images/flower.png"
                                      << "images/flower.png";
    QTest::newRow("long form") << "/index.html" << image << "ms-its:help.chm::/images/flower.png"
                               << "images/flower.png";
    QTest::newRow("missing picture") << "/index.html" << image << "images/none.png"
                                     << "";
    QTest::newRow("outside the file") << "/index.html" << image << "file:///etc/hostname"
                                      << "";
}

void ChmBrowserTest::resources()
{
    QFETCH(QString, page);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, source);
    ChmBrowser browser(m_file);
    browser.showPage(page);
    const QVariant loaded = browser.loadResource(type, QUrl(name));
    if (source.isEmpty()) {
        QVERIFY(!loaded.isValid());
        return;
    }
    if (type == QTextDocument::StyleSheetResource)
        QCOMPARE(loaded.toString(), QString::fromLatin1(sourceBytes(source)));
    else
        QCOMPARE(loaded.toByteArray(), sourceBytes(source));
}

void ChmBrowserTest::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shownPage"); // the page shown afterwards
    QTest::addColumn<QString>("handedOut"); // what went to the desktop, if anything
    QTest::addColumn<QString>("textOnPage");

    QTest::newRow("page of the file") << "ms-its:/figures.html"
                                      << "ms-its:/figures.html"
                                      << ""
                                      << "正确率";
    QTest::newRow("long form") << "mk:@MSITStore:help.chm::/time.html"
                               << "ms-its:/time.html"
                               << ""
                               << "时间到了";
    QTest::newRow("web") << "https://www.example.com"
                         << "ms-its:/index.html"
                         << "https://www.example.com"
                         << "欢迎";
    QTest::newRow("mail") << "mailto:help@example.com"
                          << "ms-its:/index.html"
                          << "mailto:help@example.com"
                          << "欢迎";
    QTest::newRow("local file stays shut") << "file:///etc/hostname"
                                           << "ms-its:/index.html"
                                           << ""
                                           << "欢迎";
    QTest::newRow("missing page") << "ms-its:/none.html"
                                  << "ms-its:/none.html"
                                  << ""
                                  << "帮助文件里没有这一页";
}

void ChmBrowserTest::links()
{
    QFETCH(QString, link);
    QFETCH(QString, shownPage);
    QFETCH(QString, handedOut);
    QFETCH(QString, textOnPage);
    ChmBrowser browser(m_file);
    browser.showPage(QStringLiteral("/index.html"));
    emit browser.anchorClicked(QUrl(link));
    QCOMPARE(browser.source(), QUrl(shownPage));
    QVERIFY2(browser.toPlainText().contains(textOnPage), qPrintable(browser.toPlainText().left(200)));
    QCOMPARE(m_recorder.opened, handedOut.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(handedOut) });
}

QTEST_MAIN(ChmBrowserTest)
#include "ChmBrowserTest.moc"

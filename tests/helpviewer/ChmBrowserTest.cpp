// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the pages of the shipped help file and following their links.
#include "helpviewer/ChmBrowser.h"
#include "helpviewer/ChmFile.h"
#include "tests/support/OpenWatch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the shipped help file in a ChmBrowser and compares what it shows with the source files the
// help is made from. One opened ChmFile serves most tests, each with a browser of its own. Links
// meant for the desktop are caught by a recorder that is registered for the web and mail schemes
// before the first test and emptied before each one. The test for local files builds its own help
// file with a Python script and watches a temporary folder while the page is drawn.
const QString helpSources = QStringLiteral(JW_SOURCE_DIR "/help");

// A file that cannot be opened gives an empty array instead of an error.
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
    // Kept in order of arrival, so a test can compare the whole list and notice a link handed out
    // twice.
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this by the name given as text at registration, so it must stay a
    // slot taking one QUrl; the compiler does not notice a renamed one.
    void open(const QUrl& url) { opened.append(url); }
};

class ChmBrowserTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows these three names: the first runs once before all tests, the second once after
    // them, and init before every test and every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsPagesInTheirCharset();
    void resources_data();
    void resources();
    void links_data();
    void links();
    void nothingOutsideTheFileIsOpened_data();
    void nothingOutsideTheFileIsOpened();

private:
    ChmFile m_file;
    LinkRecorder m_recorder;
    // Holds the generated help file and is deleted with the test object.
    QTemporaryDir m_work;
};

void ChmBrowserTest::initTestCase()
{
    QVERIFY(m_file.open(helpSources + QStringLiteral("/help.chm")));
    // While these handlers are set, opening such an address calls the recorder, so no browser or
    // mail program starts during the tests.
    for (const char* scheme : { "http", "https", "mailto" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
}

void ChmBrowserTest::cleanupTestCase()
{
    // The handlers point at a member of this object, so they have to go before it is destroyed.
    for (const char* scheme : { "http", "https", "mailto" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void ChmBrowserTest::init() { m_recorder.opened.clear(); }

void ChmBrowserTest::showsPagesInTheirCharset()
{
    ChmBrowser browser(m_file);
    browser.showPage(m_file.defaultTopic());
    QCOMPARE(browser.source(), QUrl(QStringLiteral("ms-its:/index.html")));
    // Chinese text comes out right only if the page's bytes were decoded in the page's own
    // charset.
    QCOMPARE(browser.documentTitle(), QStringLiteral("欢迎使用键舞飞花"));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("键舞飞花是一个练习中文打字的小程序")));
    const QVariant picture
        = browser.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/keyboard.png")));
    // The page's picture came out of the help file (the document keeps it
    // decoded once it has laid the page out).
    QSize size;
    // The resource may be held as a pixmap, an image or raw bytes, so each form has its own way to
    // the size.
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
    // Paths here are relative to the help sources, while the name column is written as a page
    // would write it.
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
    // The part up to "::" names the help file and is dropped; the rest is a path from its root, as
    // in the row before.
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
    // Called directly, so the answer is seen as the browser gives it, before the document lays
    // anything out.
    const QVariant loaded = browser.loadResource(type, QUrl(name));
    // Not none, or Qt would look for the name on the disk itself.
    QVERIFY(loaded.isValid());
    if (type == QTextDocument::StyleSheetResource) {
        // The source bytes are taken one to one as characters, which is how the style sheet is
        // expected to arrive.
        QCOMPARE(loaded.toString(), QString::fromLatin1(sourceBytes(source)));
    } else {
        // Images of different pixel formats do not compare equal, so both sides are brought to
        // one. A null pixmap stays a null image, which is what an empty source column expects.
        const QImage picture = qvariant_cast<QPixmap>(loaded).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture,
                 source.isEmpty() ? QImage()
                                  : QImage::fromData(sourceBytes(source)).convertToFormat(QImage::Format_ARGB32));
    }
}

void ChmBrowserTest::nothingOutsideTheFileIsOpened_data()
{
    QTest::addColumn<QString>("address"); // "{}" stands for the watched folder
    QTest::newRow("picture, file address") << "file://{}/red.png";
    QTest::newRow("picture, path") << "{}/red.png";
    // A bare name could only be found on the disk through the working folder, which the test moves
    // to the watched one.
    QTest::newRow("picture beside the working folder") << "red.png";
    QTest::newRow("FIFO, file address") << "file://{}/fifo";
    QTest::newRow("FIFO, path") << "{}/fifo";
}

// A help page that names files of the local disk: its pictures and style
// sheets come out of the help file or not at all, and the viewer never
// opens a file outside it (a FIFO would hang it, /dev/zero fill its memory).
void ChmBrowserTest::nothingOutsideTheFileIsOpened()
{
    QFETCH(QString, address);
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(disk.filePath(QStringLiteral("red.png"))));
    const QString helpFile = m_work.filePath(QStringLiteral("local-links.chm"));
    QProcess make;
    // The script gets the file to write and the address to put into the page. The address is
    // copied first because replace() changes the string it is called on.
    make.start(QStringLiteral(PYTHON),
               { QStringLiteral(MAKE_LOCAL_LINKS_HELP), helpFile,
                 QString(address).replace(QStringLiteral("{}"), disk.path()) });
    // Waiting comes first, since the exit code means nothing before the process has ended; a
    // program that never started fails here too.
    QVERIFY(make.waitForFinished());
    QCOMPARE(make.exitCode(), 0);
    ChmFile file;
    QVERIFY(file.open(helpFile));
    // The watch begins after red.png is saved, so writing the picture is not taken for an opening
    // by the viewer.
    OpenWatch watch(disk.path());
    QVERIFY(watch.valid());
    watch.makeFifo(QStringLiteral("fifo"));
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(disk.path()));

    ChmBrowser browser(file);
    browser.resize(300, 400);
    browser.showPage(file.defaultTopic());
    browser.show();
    // The page has to be laid out and on screen, so that its pictures have been asked for before
    // the picture is taken and the watch is read.
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    const QImage shown = browser.viewport()->grab().toImage();
    // Put back before the checks below, so that a failing one does not leave later rows in a
    // folder that is about to be deleted.
    QDir::setCurrent(workingFolder);

    QCOMPARE(watch.opened(), QStringList());
    // The picture inside the file is drawn, the one on the disk is not.
    bool blue = false;
    bool redSeen = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            blue = blue || shown.pixelColor(x, y) == QColor(Qt::blue);
            redSeen = redSeen || shown.pixelColor(x, y) == QColor(Qt::red);
        }
    }
    // Without blue, a page that drew no pictures at all would pass the check for red.
    QVERIFY(blue);
    QVERIFY(!redSeen);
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
    // The long address must be reduced to the short form, which is what source() then reports.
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
    // The browser does move to the missing address and shows a notice there, instead of staying on
    // the old page.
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
    // Stands in for a click: the signal is emitted with the address, so no position of a link on
    // the page is needed.
    emit browser.anchorClicked(QUrl(link));
    QCOMPARE(browser.source(), QUrl(shownPage));
    QVERIFY2(browser.toPlainText().contains(textOnPage), qPrintable(browser.toPlainText().left(200)));
    // The whole list is compared, so a link to the desktop must arrive exactly once and a link
    // within the file not at all.
    QCOMPARE(m_recorder.opened, handedOut.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(handedOut) });
}

// A class with Q_OBJECT defined in a .cpp file needs its generated .moc included after it, or the
// slots above are not linked in.
QTEST_MAIN(ChmBrowserTest)
#include "ChmBrowserTest.moc"

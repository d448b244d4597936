// SPDX-License-Identifier: GPL-3.0-or-later
// About, the help file and the web link.
#include "aids/HelpCommands.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimerPeriods.h"

// Triggers the menu items for the about text and the help file, and clicks the web link, then
// checks what reached the recording message box, shell, wait and desktop. The tests call start()
// themselves, because about() must first write the file it wants shown. Around both menu commands
// the tests also follow the keeper's timer and the always-on-top setting, which are off while the
// about box is up and after help was opened.
class HelpCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void about_data();
    void about();
    void viewHelp_data();
    void viewHelp();
    void webLinkOncePerLeftPress();

private:
    std::unique_ptr<TrainerFixture> f;
};

void HelpCommandsTest::init()
{
    f = std::make_unique<TrainerFixture>();
    f->writeFile("单字.txt", gbk("中"));
}

void HelpCommandsTest::cleanup() { f.reset(); }

void HelpCommandsTest::about_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("lines as in the file")
        << true << gbk("键舞飞花\r\n第二行\r\n") << gbk("键舞飞花\r\n第二行\r\n");
    // The length 5 is needed: without it the string would end at its own zero byte and the row
    // would test nothing.
    QTest::newRow("up to a zero byte") << true << std::string("ab\0cd", 5) << std::string("ab");
    QTest::newRow("markup stays text") << true << std::string("<b>x</b>") << std::string("<b>x</b>");
    QTest::newRow("missing file") << false << std::string() << std::string();
}

void HelpCommandsTest::about()
{
    QFETCH(bool, present);
    QFETCH(std::string, file);
    QFETCH(std::string, shown);
    // Without the file the box must still appear, with empty text.
    if (present)
        f->writeFile("关于.txt", file);
    f->start();
    MainWindow& w = f->window();
    f->messageBox.whileShown = [&] {
        QCOMPARE(w.窗口置顶时钟.period(), 0);
        QCOMPARE(w.控制帮助时钟.period(), 0);
        QVERIFY(!w.alwaysOnTop());
    };
    w.关于菜单项.action()->trigger();
    QCOMPARE(f->messageBox.shown.size(), std::size_t(1));
    QCOMPARE(f->messageBox.shown[0].text, shown);
    QCOMPARE(f->messageBox.shown[0].title, gbk("关于："));
    // What the lambda saw switched off must be back once the box has closed.
    QVERIFY(w.alwaysOnTop());
    QCOMPARE(w.窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QCOMPARE(w.控制帮助时钟.period(), TimerPeriods::helpWatchMs);
}

void HelpCommandsTest::viewHelp_data()
{
    QTest::addColumn<bool>("viewerInFront");
    QTest::newRow("viewer came up") << true;
    QTest::newRow("viewer too slow") << false;
}

void HelpCommandsTest::viewHelp()
{
    QFETCH(bool, viewerInFront);
    f->start();
    MainWindow& w = f->window();
    w.控制帮助时钟.setPeriod(0);
    constexpr WindowSystem::WindowId viewer = 0x5100003;
    f->desktop.front = viewerInFront ? viewer : w.nativeHandle();
    w.查看帮助菜单项.action()->trigger();
    QCOMPARE(f->shell.endedTitles, (std::vector<Text> { gbk("使 用 说 明") }));
    QCOMPARE(f->shell.openedFiles, QStringList { "help.chm" });
    // One wait of 100 is asked for, and the wait is recorded by the fixture.
    QCOMPARE(f->wait.waits, (std::vector<int> { 100 }));
    QCOMPARE(w.窗口置顶时钟.period(), 0);
    QVERIFY(!w.alwaysOnTop());
    // The window in front is moved only if it is not the trainer's own; with a slow viewer the
    // trainer is still in front and must stay where it is.
    if (viewerInFront) {
        QCOMPARE(f->desktop.moves.size(), std::size_t(1));
        QCOMPARE(f->desktop.moves[0].first, viewer);
        QCOMPARE(f->desktop.moves[0].second, QRect(0, 0, 1280, 1024));
    } else {
        QVERIFY(f->desktop.moves.empty());
    }
}

void HelpCommandsTest::webLinkOncePerLeftPress()
{
    f->start();
    QWidget* link = f->window().超级链接框1.widget();
    // The press alone opens the address. The release and the right click leave the count at 1, and
    // the next left click makes it 2.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(f->shell.openedAddresses, QStringList { "https://www.example.com" });
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseClick(link, Qt::RightButton, {}, QPoint(100, 10));
    QCOMPARE(f->shell.openedAddresses.size(), 1);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(f->shell.openedAddresses.size(), 2);
}

QTEST_MAIN(HelpCommandsTest)
#include "HelpCommandsTest.moc"

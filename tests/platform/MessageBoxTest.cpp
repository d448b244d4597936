// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box: its title, its one OK button, and a text of any
// length in a box that fits the screen, shown whole or cut short with a mark,
// and told to a screen reader as it is shown.
#include "platform/QtMessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(std::string)

namespace {

// GBK lines of 512 characters, each ended by CR LF, or one line without an end.
std::string aboutText(std::size_t bytes, bool lineEnds)
{
    std::string line;
    for (int i = 0; i < 64; ++i)
        line += gbk("键舞飞花关于文字");
    if (lineEnds)
        line += "\r\n";
    std::string text;
    while (text.size() < bytes)
        text += line;
    return text;
}

// Numbered lines, each ended by CR LF; the last one too if lastLineEnd.
std::string numberedLines(int count, bool lastLineEnd)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += std::to_string(i);
        if (i < count || lastLineEnd)
            text += "\r\n";
    }
    return text;
}

QString numberedLinesShown(int count, bool lastLineEnd)
{
    QString shown;
    for (int i = 1; i <= count; ++i) {
        shown += QString::number(i);
        if (i < count || lastLineEnd)
            shown += u'\n';
    }
    return shown;
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What the box looked like while it was up.
struct Seen {
    bool appeared = false;
    QString title;
    QStringList buttons;
    bool buttonIcon = false;
    QString text;
    // What a screen reader says of the box beside its title: the dialog's description.
    QString told;
    bool scrolls = false;
    bool boxOnScreen = false;
    bool okOnScreen = false;
};

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheTextOrItsStart_data();
    void showsTheTextOrItsStart();
};

void MessageBoxTest::showsTheTextOrItsStart_data()
{
    QTest::addColumn<std::string>("text");
    // What the box shows; only where the box breaks an over-long line may
    // it differ, so line ends are compared by their number.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lineEnds"); // -1: not counted
    QTest::addColumn<bool>("scrolls");

    const std::size_t most = MessageBox::mostShownBytes;
    const int mostLines = MessageBox::mostShownLines;
    const QString cut = QStringLiteral("\n……");
    QTest::newRow("the time-up message") << gbk("时间到了！") << QStringLiteral("时间到了！") << 0 << false;
    QTest::newRow("empty") << std::string() << QString() << 0 << false;
    QTest::newRow("CR LF, CR and LF end lines")
        << gbk("一\r\n二\r三\n\r\n四") << QStringLiteral("一\n二\n三\n\n四") << 4 << false;
    QTest::newRow("markup stays text") << std::string("<b>bold</b> &amp;") << QStringLiteral("<b>bold</b> &amp;")
                                       << 0 << false;
    const std::string lines20k = aboutText(20 << 10, true);
    QTest::newRow("20 KiB of lines") << lines20k << toQString(lines20k).remove(u'\r') << -1 << true;
    const std::string lines1m = aboutText(1 << 20, true);
    // 255 whole lines of 512 characters and half of the next.
    const QString first256k = toQString(lines1m.substr(0, most)).remove(u'\r') + cut;
    QTest::newRow("1 MiB of lines") << lines1m << first256k << 256 << true;
    QTest::newRow("5 MiB of lines") << aboutText(5 << 20, true) << first256k << 256 << true;
    const std::string oneLine = aboutText(1 << 20, false);
    QTest::newRow("1 MiB on one line") << oneLine << toQString(oneLine.substr(0, most)) + cut << -1 << true;
    const std::string middle = gbk("中");
    QTest::newRow("as many bytes as it shows")
        << repeated(middle, most / 2) << toQString(repeated(middle, most / 2)) << -1 << true;
    QTest::newRow("a character across the last byte")
        << "a" + repeated(middle, most / 2) << "a" + toQString(repeated(middle, most / 2 - 1)) + cut << -1 << true;
    QTest::newRow("as many lines as it shows")
        << numberedLines(mostLines, true) << numberedLinesShown(mostLines, true) << mostLines << true;
    QTest::newRow("one line more") << numberedLines(mostLines + 1, false)
                                   << numberedLinesShown(mostLines, false) + cut << mostLines << true;
    QTest::newRow("2,000,000 empty lines")
        << repeated("\r\n", 2000000) << QString(mostLines - 1, u'\n') + cut << mostLines << true;
}

void MessageBoxTest::showsTheTextOrItsStart()
{
    QFETCH(std::string, text);
    QFETCH(QString, shown);
    QFETCH(int, lineEnds);
    QFETCH(bool, scrolls);

    Seen seen;
    QTimer::singleShot(0, this, [&seen] {
        QDialog* box = nullptr;
        if (!QTest::qWaitFor([&] {
                box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            }))
            return;
        seen.appeared = true;
        seen.title = box->windowTitle();
        for (const QPushButton* button : box->findChildren<QPushButton*>()) {
            seen.buttons << button->text();
            seen.buttonIcon = seen.buttonIcon || !button->icon().isNull();
        }
        const auto* view = box->findChild<QPlainTextEdit*>();
        seen.text = view ? view->toPlainText() : QString();
        seen.told = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        seen.scrolls = view && view->verticalScrollBar()->maximum() > 0;
        const QRect screen = box->screen()->availableGeometry();
        seen.boxOnScreen = screen.contains(box->frameGeometry());
        QPushButton* ok = box->findChild<QPushButton*>();
        seen.okOnScreen = ok && screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    QtMessageBox().show(text, gbk("关于："));

    QVERIFY(seen.appeared);
    QCOMPARE(seen.title, QStringLiteral("关于："));
    QCOMPARE(seen.buttons, QStringList { QStringLiteral("确定") });
    QVERIFY(!seen.buttonIcon);
    QVERIFY(seen.boxOnScreen);
    QVERIFY(seen.okOnScreen);
    QCOMPARE(seen.scrolls, scrolls);
    QCOMPARE(seen.told, seen.text);
    if (lineEnds >= 0)
        QCOMPARE(seen.text.count(u'\n'), lineEnds);
    QCOMPARE(seen.text.remove(u'\n'), shown.remove(u'\n'));
}

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"

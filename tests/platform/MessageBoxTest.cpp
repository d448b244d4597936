// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box: its title, its one OK button, and a text of any
// length shown whole in a box that fits the screen.
#include "platform/QtMessageBox.h"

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

// What the box looked like while it was up.
struct Seen {
    bool appeared = false;
    QString title;
    QStringList buttons;
    bool buttonIcon = false;
    QString text;
    bool scrolls = false;
    bool boxOnScreen = false;
    bool okOnScreen = false;
};

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheWholeText_data();
    void showsTheWholeText();
};

void MessageBoxTest::showsTheWholeText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("the time-up message") << gbk("时间到了！") << QStringLiteral("时间到了！") << false;
    QTest::newRow("empty") << std::string() << QString() << false;
    QTest::newRow("CR LF, CR and LF end lines")
        << gbk("一\r\n二\r三\n\r\n四") << QStringLiteral("一\n二\n三\n\n四") << false;
    QTest::newRow("markup stays text") << std::string("<b>bold</b> &amp;") << QStringLiteral("<b>bold</b> &amp;")
                                       << false;
    // Long texts: "shown" is left empty, the text is compared without its line ends.
    QTest::newRow("20 KiB of lines") << aboutText(20 << 10, true) << QString() << true;
    QTest::newRow("1 MiB of lines") << aboutText(1 << 20, true) << QString() << true;
    QTest::newRow("5 MiB of lines") << aboutText(5 << 20, true) << QString() << true;
    QTest::newRow("1 MiB on one line") << aboutText(1 << 20, false) << QString() << true;
}

void MessageBoxTest::showsTheWholeText()
{
    QFETCH(std::string, text);
    QFETCH(QString, shown);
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
    if (!shown.isEmpty() || text.empty()) {
        QCOMPARE(seen.text, shown);
    } else {
        // Every character, in order; only the line ends may differ.
        QString expected = toQString(text);
        expected.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QCOMPARE(seen.text.remove(QLatin1Char('\n')), expected);
    }
}

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"

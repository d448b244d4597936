// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer as assistive technology meets it: what a screen reader is told
// while the focus stays in the input box, and the units' accessible actions,
// which must do what the learner's click does.
#include "tests/support/TrainerFixture.h"
#include "window/Announcer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QStringList>

#include <functional>

using Step = std::function<void(TrainerFixture&)>;
using Said = std::function<QString(TrainerFixture&)>;
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Said)

namespace {

void writeWordFiles(TrainerFixture& f)
{
    f.writeFile("单字.txt", gbk("天地人和"));
    f.writeFile("两字.txt", gbk("天空大地海洋森林"));
    f.writeFile("三字.txt", gbk("天安门长城"));
    f.writeFile("四字.txt", gbk("一心一意"));
}

QString item(TrainerFixture& f) { return toQString(f.window().显示文字透明标签.caption()); }

// What a wrong answer to the item shown is: another text of its length.
QString wrongAnswer(TrainerFixture& f) { return QString(item(f).size(), QChar(u'错')); }

void answerCorrectly(TrainerFixture& f)
{
    const Text before = f.window().正确数标签.caption();
    f.type(item(f));
    QTRY_VERIFY(f.window().正确数标签.caption() != before);
}

// A started trainer with one correct and one wrong answer behind it, the
// clock running: every unit a learner clicks is shown and has something to
// change.
void drillUnderWay(TrainerFixture& f)
{
    writeWordFiles(f);
    f.start();
    answerCorrectly(f);
    f.type(wrongAnswer(f));
}

// Everything assistive technology reads of the window's units, with the
// timers' periods: two windows that read alike are, to the learner, alike.
QStringList everythingTold(MainWindow& w)
{
    QStringList told;
    for (Unit* unit : w.stackingOrder()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(unit->widget());
        const QAccessible::State state = face->state();
        told << QStringLiteral("%1 | %2 | role %3%4%5%6%7")
                    .arg(face->text(QAccessible::Description), face->text(QAccessible::Name))
                    .arg(face->role())
                    .arg(state.invisible ? " hidden" : "", state.checked ? " checked" : "",
                         state.focused ? " focused" : "", state.disabled ? " disabled" : "");
    }
    for (const TimerUnit* timer : { &w.发音时钟, &w.计时时钟, &w.计数时钟 })
        told << QStringLiteral("timer %1").arg(timer->period());
    told << QStringLiteral("input %1").arg(toQString(w.文字输入编辑框.content()));
    return told;
}

Unit& unitNamed(MainWindow& w, const QString& name)
{
    for (Unit* unit : w.stackingOrder()) {
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(unit->widget());
        if (face->text(QAccessible::Name) == name)
            return *unit;
    }
    qFatal("no unit named %s", qPrintable(name));
}

// After a click or an action, what it set going (the counting of a correct
// answer, a delayed click) is given time to end.
void settle() { QTest::qWait(300); }

} // namespace

class AssistiveTechnologyTest : public QObject {
    Q_OBJECT
private slots:
    void actionsDoWhatTheClickDoes_data();
    void actionsDoWhatTheClickDoes();
    void noActionOnAHiddenUnit();
    void changesAwayFromTheFocusAreSaid_data();
    void changesAwayFromTheFocusAreSaid();
    void labelsNamedByWhatTheyShow();
};

void AssistiveTechnologyTest::actionsDoWhatTheClickDoes_data()
{
    QTest::addColumn<QString>("unit");
    for (const char* unit :
         { "换 一 个", "重 开 始", "一个字", "两个字", "三个字", "四个字", "发    音", "拼音提示", "小红花" })
        QTest::newRow(unit) << QString::fromUtf8(unit);
}

// Each accessible action (press, toggle) of a button, radio or check box
// leaves the window exactly as a left click at the unit's middle does.
void AssistiveTechnologyTest::actionsDoWhatTheClickDoes()
{
    QFETCH(QString, unit);
    QStringList clicked;
    {
        TrainerFixture f;
        drillUnderWay(f);
        Unit& target = unitNamed(f.window(), unit);
        QTest::mouseClick(target.widget(), Qt::LeftButton, {}, target.widget()->rect().center());
        settle();
        clicked = everythingTold(f.window());
    }
    TrainerFixture f;
    drillUnderWay(f);
    Unit& target = unitNamed(f.window(), unit);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target.widget());
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    const QString action = face->state().checkable ? QAccessibleActionInterface::toggleAction()
                                                   : QAccessibleActionInterface::pressAction();
    QVERIFY2(actions->actionNames().contains(action), qPrintable(actions->actionNames().join(u',')));
    actions->doAction(action);
    settle();
    QCOMPARE(everythingTold(f.window()), clicked);
}

// A unit the learner cannot see offers no action, as no click can reach it.
void AssistiveTechnologyTest::noActionOnAHiddenUnit()
{
    TrainerFixture f;
    writeWordFiles(f);
    f.start();
    Unit& reload = f.window().初始化按钮;
    QVERIFY(!reload.visible());
    QAccessibleActionInterface* actions
        = QAccessible::queryAccessibleInterface(reload.widget())->actionInterface();
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    const QStringList before = everythingTold(f.window());
    actions->doAction(QAccessibleActionInterface::pressAction());
    settle();
    QCOMPARE(everythingTold(f.window()), before);
}

void AssistiveTechnologyTest::changesAwayFromTheFocusAreSaid_data()
{
    QTest::addColumn<Step>("step");
    // What the screen reader is told, each notification, worked out from the window after the step.
    QTest::addColumn<Said>("said");
    const auto clickOn = [](const char* unit) {
        return [unit](TrainerFixture& f) {
            Unit& target = unitNamed(f.window(), QString::fromUtf8(unit));
            QTest::mouseClick(target.widget(), Qt::LeftButton, {}, target.widget()->rect().center());
        };
    };

    QTest::newRow("a correct answer: the judgement, the reward line and the next item, as one")
        << Step(answerCorrectly)
        << Said([](TrainerFixture& f) { return QStringLiteral("正确，你已经得到 1 朵小红花，") + item(f); });
    QTest::newRow("a wrong answer") << Step([](TrainerFixture& f) { f.type(wrongAnswer(f)); })
                                    << Said([](TrainerFixture&) { return QStringLiteral("错误"); });
    QTest::newRow("换 一 个: the item drawn") << Step([clickOn](TrainerFixture& f) {
        const QString before = item(f);
        ++f.tick; // another seed: another item
        clickOn("换 一 个")(f);
        QVERIFY(item(f) != before);
    }) << Said([](TrainerFixture& f) { return item(f); });
    QTest::newRow("a mode switch: the radio selected and the first item")
        << Step(clickOn("两个字"))
        << Said([](TrainerFixture& f) { return QStringLiteral("两个字 单选按钮 已选中，") + item(f); });
    QTest::newRow("an arrow key onto a radio") << Step([](TrainerFixture& f) {
        f.window().选择单字单选框.setFocus();
        QTest::keyClick(f.window().选择单字单选框.widget(), Qt::Key_Right);
    }) << Said([](TrainerFixture& f) { return QStringLiteral("两个字 单选按钮 已选中，") + item(f); });
    QTest::newRow("a check box ticked")
        << Step(clickOn("拼音提示"))
        << Said([](TrainerFixture&) { return QStringLiteral("拼音提示 复选框 已选中"); });
    QTest::newRow("a check box ticked and cleared") << Step([clickOn](TrainerFixture& f) {
        clickOn("拼音提示")(f);
        QTest::qWait(Announcer::gatherMs * 3);
        clickOn("拼音提示")(f);
    }) << Said([](TrainerFixture&) { return QStringLiteral("拼音提示 复选框 未选中"); });
}

// Each change the learner must hear while the focus stays in the input box
// reaches the screen reader as one notification: its parts together, none
// cutting off another.
void AssistiveTechnologyTest::changesAwayFromTheFocusAreSaid()
{
    QFETCH(Step, step);
    QFETCH(Said, said);
    TrainerFixture f;
    writeWordFiles(f);
    f.start();
    // The first item, once the window is there.
    QTRY_COMPARE(f.window().announcer().lastSaid(), item(f));
    step(f);
    QTest::qWait(Announcer::gatherMs * 3);
    QCOMPARE(f.window().announcer().lastSaid(), said(f));
    QVERIFY2(f.window().文字输入编辑框.hasFocus(), "the focus left the input box");
}

// Flat review and "where am I" read a label's, the judgement picture's and
// the link's name: what they show. Their description tells what they are.
void AssistiveTechnologyTest::labelsNamedByWhatTheyShow()
{
    TrainerFixture f;
    writeWordFiles(f);
    f.start();
    f.type(wrongAnswer(f));
    f.tickSessionClock(7);
    MainWindow& w = f.window();
    const auto told = [](Unit& unit) {
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(unit.widget());
        return face->text(QAccessible::Description) + u'=' + face->text(QAccessible::Name);
    };
    QCOMPARE(told(w.显示文字透明标签), QStringLiteral("当前字词=") + item(f));
    QCOMPARE(told(w.错误数标签), QStringLiteral("错误数=1"));
    QCOMPARE(told(w.正确率数标签), QStringLiteral("正确率=0 %"));
    QCOMPARE(told(w.速度数标签), QStringLiteral("正确速度=0"));
    QCOMPARE(told(w.计时标签), QStringLiteral("计时=0 分 7 秒"));
    QCOMPARE(told(w.输入判断图片框), QStringLiteral("判断图片=错误"));
    QCOMPARE(told(w.超级链接框1), QStringLiteral("网站链接=") + toQString(MainWindow::linkSlogan()));
}

QTEST_MAIN(AssistiveTechnologyTest)
#include "AssistiveTechnologyTest.moc"

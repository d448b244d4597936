// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the window shows whole in its unit, in the faces the
// program maps the template's fonts to: the fixed captions as the window
// starts, and the widest figures and texts the drill writes later.
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/Fonts.h"
#include "window/MainWindow.h"
#include "window/TimeLimits.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

class CaptionFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startingCaptionsFit();
    void writtenCaptionsFit_data();
    void writtenCaptionsFit();

private:
    CaptionUnit& captionUnit(const QString& name);
    RecordingWindowSystem m_desktop;
    MainWindow* m_window = nullptr;
};

namespace {

QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}

// Where the widget draws its text and how it aligns it there: inside a
// label's frame, margin and indent; beside a check mark or radio dot; inside
// a push button's face.
std::pair<QRect, Qt::Alignment> textRoom(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const Qt::Alignment alignment = label->alignment();
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const int indent = label->indent() >= 0 ? label->indent()
            : label->frameWidth() > 0           ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                                : 0;
        if (alignment & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (alignment & Qt::AlignRight)
            room.setRight(room.right() - indent);
        return { room, alignment };
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<const QPushButton*>(button))
        return { button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
                 Qt::AlignHCenter };
    const auto element
        = qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    return { button->style()->subElementRect(element, &option, button), Qt::AlignLeft };
}

// "text needs N of M px" when some ink of the text falls outside the room
// the widget draws it in, else empty. Ink, not advance: a full-width colon
// leaves the right half of its cell blank, so "错误：" shows whole in a
// label narrower than its three cells.
QString cut(const QWidget* widget)
{
    const QString text = shownText(widget);
    const auto [room, alignment] = textRoom(widget);
    const QFontMetrics metrics = widget->fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    int start = room.left();
    if (alignment & Qt::AlignHCenter)
        start += (room.width() - advance) / 2;
    else if (alignment & Qt::AlignRight)
        start = room.right() + 1 - advance;
    const QRect ink = metrics.tightBoundingRect(text).translated(start, 0);
    if (ink.left() >= room.left() && ink.right() <= room.right())
        return QString();
    return QStringLiteral("\"%1\" inks %2 to %3, room %4 to %5 px")
        .arg(text)
        .arg(ink.left())
        .arg(ink.right())
        .arg(room.left())
        .arg(room.right());
}

} // namespace

void CaptionFitTest::initTestCase() { Fonts::install(); }

void CaptionFitTest::init()
{
    m_window = new MainWindow(m_desktop);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void CaptionFitTest::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Every unit that shows a text as the window starts, hidden ones too (the
// pinyin headings show with the hint).
void CaptionFitTest::startingCaptionsFit()
{
    QStringList cuts;
    int captions = 0;
    for (Unit* unit : m_window->stackingOrder()) {
        if (shownText(unit->widget()).trimmed().isEmpty())
            continue;
        ++captions;
        if (const QString problem = cut(unit->widget()); !problem.isEmpty())
            cuts << problem;
    }
    QVERIFY(captions > 0);
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral(", "))));
}

CaptionUnit& CaptionFitTest::captionUnit(const QString& name)
{
    MainWindow& w = *m_window;
    const std::initializer_list<std::pair<const char*, CaptionUnit*>> units {
        { "正确数标签", &w.正确数标签 },
        { "错误数标签", &w.错误数标签 },
        { "速度数标签", &w.速度数标签 },
        { "正确率数标签", &w.正确率数标签 },
        { "计时标签", &w.计时标签 },
        { "奖励情况透明标签", &w.奖励情况透明标签 },
        { "显示预设时间透明标签", &w.显示预设时间透明标签 },
    };
    for (const auto& [unitName, unit] : units)
        if (name == QString::fromUtf8(unitName))
            return *unit;
    qFatal("no caption unit %s", qPrintable(name));
}

// The widest captions a drill of a long session writes: counts of four
// digits, the full accuracy, a speed of three digits, the reward line for
// 999 flowers, an hour and more on the clock, and every time limit.
void CaptionFitTest::writtenCaptionsFit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("caption");
    QTest::newRow("correct count") << QStringLiteral("正确数标签") << QStringLiteral("9999");
    QTest::newRow("wrong count") << QStringLiteral("错误数标签") << QStringLiteral("9999");
    QTest::newRow("speed") << QStringLiteral("速度数标签") << QStringLiteral("999");
    QTest::newRow("accuracy") << QStringLiteral("正确率数标签") << QStringLiteral("100 %");
    QTest::newRow("clock") << QStringLiteral("计时标签") << QStringLiteral("99 分 59 秒");
    QTest::newRow("reward line") << QStringLiteral("奖励情况透明标签")
                                 << QStringLiteral("你已经得到 999 朵小红花");
    for (const TimeLimit& limit : timeLimits)
        QTest::newRow(limit.menuText) << QStringLiteral("显示预设时间透明标签")
                                      << QString::fromUtf8(limit.caption);
}

void CaptionFitTest::writtenCaptionsFit()
{
    QFETCH(QString, unit);
    QFETCH(QString, caption);
    CaptionUnit& shown = captionUnit(unit);
    shown.setCaption(toText(caption));
    QCOMPARE(shownText(shown.widget()), caption);
    const QString problem = cut(shown.widget());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"

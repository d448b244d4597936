// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"
#include "window/ButtonUnit.h"
#include "window/CheckBoxUnit.h"
#include "window/EditBoxUnit.h"
#include "window/GraphicButtonUnit.h"
#include "window/HyperlinkBoxUnit.h"
#include "window/LabelUnit.h"
#include "window/MenuItemUnit.h"
#include "window/MultiLineEditBoxUnit.h"
#include "window/PictureBoxUnit.h"
#include "window/RadioButtonUnit.h"
#include "window/TimerUnit.h"
#include "window/TransparentLabelUnit.h"

#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Announcer;
class CaretRest;
class EventDispatch;
class GlyphBudget;

// The trainer's one window, built from its template: every unit with its
// place, look and first settings, the menu bar and the five timers. The
// handlers reach the units by their names; the window itself only builds,
// draws and dispatches.
class MainWindow : public QMainWindow {
public:
    static constexpr char caption[] = "键舞飞花";
    static constexpr int outerWidth = 523;
    static constexpr int outerHeight = 375;

    // The window system may be unavailable (offscreen); always-on-top then
    // stays Qt's own setting at creation.
    explicit MainWindow(WindowSystem& windowSystem);
    ~MainWindow() override;

    // The window's own properties as the handlers use them.
    bool windowVisible() const;
    // Shows and activates a hidden window; hides a shown one.
    void setWindowVisible(bool visible);
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    void setAlwaysOnTop(bool onTop);
    // The outer top-left corner on the screen.
    QPoint outerTopLeft() const;
    QColor backgroundColour() const;
    WindowSystem::WindowId nativeHandle() const;

    // How often a press started dragging the window.
    int dragsStarted() const;

    // What bounds the glyphs kept for the item and the input box.
    GlyphBudget& glyphBudget() { return *m_glyphBudget; }

    // What tells a screen reader the changes away from the focus.
    const Announcer& announcer() const { return *m_announcer; }

    // Runs the created event, then shows and activates the window.
    std::function<void()> onCreated;
    void createAndShow();

    // The radio buttons in the order the arrow keys walk them: that of wordSetTable.
    std::vector<RadioButtonUnit*> modeRadios();
    // The units Tab walks, in order.
    std::vector<Unit*> tabOrder();
    // Every unit that is a child widget, top of the stacking order first.
    std::vector<Unit*> stackingOrder();

private:
    // The client area below the menu bar, built before the units, which live on it.
    QWidget* m_client;
    // The flower both reward units show, read once for the two.
    QPixmap m_flower;

public:
    // --- units, in stacking order (the first lies on top), each with an English gloss ---
    HyperlinkBoxUnit 超级链接框1; // web link: the slogan line at the bottom, opens the shop
    CheckBoxUnit 控制发音选择框; // speak check box "发    音": the item read aloud
    TransparentLabelUnit 提示透明标签; // hint line "提示：在方框中打出相同的字。"
    TransparentLabelUnit 小写透明标签; // lower-case heading "小 写：" of the pinyin hint
    TransparentLabelUnit 大写透明标签; // upper-case heading "大 写：" of the pinyin hint
    CheckBoxUnit 拼音选择选择框; // pinyin check box "拼音提示"
    TransparentLabelUnit 请选择透明标签; // length heading "请选择字数：" before the radios
    ButtonUnit 初始化按钮; // reload: never shown; loads the word set anew
    // mode radios "一个字" … "四个字": one per row of wordSetTable
    // (window/WordSetTable.h), in its order; stacked the last on top
    std::vector<std::unique_ptr<RadioButtonUnit>> 字数单选框;
    RadioButtonUnit& 选择四字单选框; // radio "四个字": four-character words
    RadioButtonUnit& 选择三字单选框; // radio "三个字": three-character words
    RadioButtonUnit& 选择二字单选框; // radio "两个字": two-character words
    RadioButtonUnit& 选择单字单选框; // radio "一个字": single characters
    TransparentLabelUnit 奖励情况透明标签; // reward line "你已经得到 … 朵小红花"
    GraphicButtonUnit 奖励结果图形按钮; // reward picture: the flower beside the reward line
    GraphicButtonUnit 是否奖励图形按钮; // reward mark: the flower beside the judgement picture
    PictureBoxUnit 输入判断图片框; // judgement picture: thumbs-up or raised hand
    TransparentLabelUnit 大写字母透明标签; // pinyin in upper case
    TransparentLabelUnit 小写字母透明标签; // pinyin in lower case
    TransparentLabelUnit 显示预设时间透明标签; // preset-time display: the time limit in words
    TransparentLabelUnit 显示文字透明标签; // item display: the item to type, in large type
    EditBoxUnit 文字输入编辑框; // input box: the learner types the item here
    ButtonUnit 换字词; // another item: button "换 一 个"
    ButtonUnit 重开始; // restart: button "重 开 始", clears the counts
    LabelUnit 计时标签; // elapsed time "0 分 7 秒"
    LabelUnit 每分数标签; // per-minute unit "/分钟" after the speed figure
    LabelUnit 速度数标签; // speed figure: correct items per minute
    LabelUnit 速度标签; // speed heading "正确速度："
    LabelUnit 正确率数标签; // accuracy figure "66 %"
    LabelUnit 正确率标签; // accuracy heading "正 确 率："
    MultiLineEditBoxUnit 载入字词编辑框; // word store: the loaded word file, hidden; its selection is the item
    LabelUnit 错误数标签; // wrong count: answers judged wrong
    LabelUnit 错误标签; // wrong heading "错误："
    LabelUnit 正确数标签; // correct count: answers judged right, one flower each
    LabelUnit 正确标签; // correct heading "正确："

    // --- timers ---
    TimerUnit 发音时钟; // speech timer: the spoken prompt
    TimerUnit 控制帮助时钟; // help-control timer: the help watch
    TimerUnit 窗口置顶时钟; // window-on-top timer: the foreground keeper
    TimerUnit 计时时钟; // session clock: the elapsed time and the figures
    TimerUnit 计数时钟; // counting timer: counts a correct answer, draws the next item

    // --- menu items ---
    MenuItemUnit 退出菜单项; // "文件" → "退出": ends the program
    // time-limit items under "选择时间": one per row of timeLimits
    // (window/TimeLimits.h), in its order
    std::vector<std::unique_ptr<MenuItemUnit>> 时间限制菜单项;
    MenuItemUnit 关于菜单项; // "帮助" → "关于": the About text
    MenuItemUnit 查看帮助菜单项; // "帮助" → "查看帮助": opens the help file

    // The two judgement pictures as image data.
    static QByteArray correctPicture();
    static QByteArray wrongPicture();

    // The web link's slogan.
    static Text linkSlogan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenuBar();
    void setUpWindow();
    // Sizes the window for a frame with edges that wide (in the window's
    // own pixels, fractions at a scale factor), and centres it.
    void fitToFrame(QMarginsF frame);
    // Fits to the frame the window manager tells before the first map, or
    // else at the first exposure.
    void fitToAnnouncedFrame();
    // Fits to the frame of the shown window once the manager tells it,
    // looking again that many times.
    void fitToShownFrame(int retries);
    void placeUnits();
    void lookUnits();
    void stackUnits();
    void watchLargeGlyphs();
    void announceChanges();
    void centreOnScreen();

    // The X11 calls behind always-on-top, showing and the outer frame.
    WindowSystem& m_windowSystem;
    // Hands the window's own keys, the drag and the units' events out.
    std::unique_ptr<EventDispatch> m_dispatch;
    // Tells a screen reader the new item, the judgement, the reward line and the marks set.
    std::unique_ptr<Announcer> m_announcer;
    // Lets the input box's caret rest while the learner types nothing.
    std::unique_ptr<CaretRest> m_caretRest;
    // Bounds the rendered glyphs of the item's and the input box's face.
    std::unique_ptr<GlyphBudget> m_glyphBudget;
    // The always-on-top setting as the handlers last wrote it.
    bool m_alwaysOnTop = true;
    // The frame the window is sized for, rounded, and as told.
    QMargins m_frame;
    QMarginsF m_frameEdges;
    // Where the client area was when the window was last hidden: a window
    // manager may leave it elsewhere (mutter, one title bar higher) as it
    // lets the window go.
    std::optional<QPoint> m_placeBeforeHide;
};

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
#include <functional>
#include <memory>
#include <vector>

class EventDispatch;

// The trainer's one window, built from its template: every unit with its
// place, look and first settings, the menu bar and the five timers. The
// handlers reach the units by their names; the window itself only builds,
// draws and dispatches.
class MainWindow : public QMainWindow {
public:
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

    // Runs the created event, then shows and activates the window.
    std::function<void()> onCreated;
    void createAndShow();

    // The radio buttons in the order the arrow keys walk them.
    std::vector<RadioButtonUnit*> modeRadios();
    // The units Tab walks, in order.
    std::vector<Unit*> tabOrder();
    // Every unit that is a child widget, top of the stacking order first.
    std::vector<Unit*> stackingOrder();

private:
    // Built before the units, which live on it.
    QWidget* m_client;

public:
    // --- units, in stacking order (the first lies on top) ---
    HyperlinkBoxUnit 超级链接框1;
    CheckBoxUnit 控制发音选择框;
    TransparentLabelUnit 提示透明标签;
    TransparentLabelUnit 小写透明标签;
    TransparentLabelUnit 大写透明标签;
    CheckBoxUnit 拼音选择选择框;
    TransparentLabelUnit 请选择透明标签;
    ButtonUnit 初始化按钮;
    RadioButtonUnit 选择四字单选框;
    RadioButtonUnit 选择三字单选框;
    RadioButtonUnit 选择二字单选框;
    RadioButtonUnit 选择单字单选框;
    TransparentLabelUnit 奖励情况透明标签;
    GraphicButtonUnit 奖励结果图形按钮;
    GraphicButtonUnit 是否奖励图形按钮;
    PictureBoxUnit 输入判断图片框;
    TransparentLabelUnit 大写字母透明标签;
    TransparentLabelUnit 小写字母透明标签;
    TransparentLabelUnit 显示预设时间透明标签;
    TransparentLabelUnit 显示文字透明标签;
    EditBoxUnit 文字输入编辑框;
    ButtonUnit 换字词;
    ButtonUnit 重开始;
    LabelUnit 计时标签;
    LabelUnit 每分数标签;
    LabelUnit 速度数标签;
    LabelUnit 速度标签;
    LabelUnit 正确率数标签;
    LabelUnit 正确率标签;
    MultiLineEditBoxUnit 载入字词编辑框;
    LabelUnit 错误数标签;
    LabelUnit 错误标签;
    LabelUnit 正确数标签;
    LabelUnit 正确标签;

    // --- timers ---
    TimerUnit 发音时钟;
    TimerUnit 控制帮助时钟;
    TimerUnit 窗口置顶时钟;
    TimerUnit 计时时钟;
    TimerUnit 计数时钟;

    // --- menu items ---
    MenuItemUnit 退出菜单项;
    // One item per row of timeLimits (window/TimeLimits.h), in its order.
    std::vector<std::unique_ptr<MenuItemUnit>> 时间限制菜单项;
    MenuItemUnit 关于菜单项;
    MenuItemUnit 查看帮助菜单项;

    // The two judgement pictures as image data.
    static QByteArray correctPicture();
    static QByteArray wrongPicture();

    // The web link's slogan.
    static Text linkSlogan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createMenuBar();
    void setUpWindow();
    void fitOuterSize(QSize frame);
    void placeUnits();
    void lookUnits();
    void stackUnits();
    void centreOnScreen();

    WindowSystem& m_windowSystem;
    std::unique_ptr<EventDispatch> m_dispatch;
    bool m_alwaysOnTop = true;
    bool m_fitted = false;
};

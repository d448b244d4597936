// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <array>
#include <optional>

struct _XDisplay;

// Asks Qt for its X11 platform when the desktop is a Wayland session, so that
// XWayland serves the window system calls. Call before QApplication exists;
// an explicit QT_QPA_PLATFORM is left alone.
void preferX11Platform();

// The desktop's windows over Xlib and XTest, on the display Qt itself uses.
//
// A window here is a client window: the window a program created and titled,
// the one that carries WM_STATE, never the frame a reparenting window manager
// puts around it. Titles, owner processes and Qt's winId() all live on the
// client window; frame geometry is found from it.
//
// Every call talks to the X server only (properties, geometry, the stacking
// order, client messages to the window manager), never waits for another
// program, and survives windows that vanish half-way.
class X11WindowSystem : public WindowSystem {
public:
    // Takes Qt's display; without one (offscreen platform, no X server)
    // available() is false and every call answers nothing.
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    bool available() const override;
    WindowId foregroundWindow() override;
    Text windowTitle(WindowId window) override;
    std::int64_t windowProcess(WindowId window) override;
    std::vector<WindowId> windowsTitled(const Text& title) override;
    std::vector<WindowId> windowsOfProcess(std::int64_t process) override;
    void bringToTop(WindowId window) override;
    void clickAt(QPoint screenPoint) override;
    bool pointShowsWindow(WindowId window, QPoint screenPoint) override;
    QRect frameGeometry(WindowId window) override;
    void moveWindow(WindowId window, QRect frame) override;
    QSize primaryScreenSize() override;
    std::uint32_t serverTime() override;
    void setAlwaysOnTop(WindowId window, bool onTop) override;

private:
    // The title in Unicode, or nothing when the window has none.
    std::optional<QString> unicodeTitle(WindowId window);
    // The client window at or below a window that the focus or the tree gave.
    WindowId clientWindowOf(WindowId window);
    // The ancestor of a window that is a child of the root: the frame a
    // reparenting window manager made, or the window itself.
    WindowId topLevelAncestor(WindowId window);
    // The client windows the window manager manages, or those found in the
    // window tree where it keeps no list.
    std::vector<WindowId> clientWindows();
    bool hasWmState(WindowId window);
    bool windowManagerSupports(const char* atomName);
    // Left, right, top, bottom widths of the frame, if the manager tells.
    std::optional<std::array<long, 4>> frameExtents(WindowId window);
    void sendToRoot(WindowId window, const char* messageType, const std::array<long, 5>& data);

    _XDisplay* m_display = nullptr;
    // A connection of our own for the server time: its events are ours to
    // read, while Qt reads those of its own connection.
    _XDisplay* m_timeDisplay = nullptr;
    WindowId m_timeWindow = 0;
    bool m_hasXTest = false;
};

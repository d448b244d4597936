// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

#include <array>
#include <map>
#include <optional>
#include <utility>

struct _XDisplay;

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
//
// The help watch and the keeper ask for the foreground window and its title,
// and nearly always the answer is the one they had last. So the properties
// of the root window, of the foreground window and of the window whose
// always-on-top state is asked are kept as last read, and forgotten when the
// server reports that they changed (PropertyNotify, DestroyNotify, seen
// through Qt's event stream): asking again while nothing changed costs no
// request to the server, and the same reports tell onForegroundChange, so
// that nobody needs to ask while nothing changes. One instance per program:
// it adds to the event masks of Qt's own connection.
class X11WindowSystem : public WindowSystem, private QAbstractNativeEventFilter {
public:
    // Takes Qt's display; without one (offscreen platform, no X server)
    // available() is false and every call answers nothing.
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    bool available() const override;
    WindowId foregroundWindow() override;
    bool reportsForegroundChanges() override;
    Text windowTitle(WindowId window) override;
    std::int64_t windowProcess(WindowId window) override;
    std::vector<WindowId> windowsTitled(const Text& title) override;
    std::vector<WindowId> windowsOfProcess(std::int64_t process) override;
    void bringToTop(WindowId window) override;
    void clickAt(QPoint screenPoint) override;
    bool pointShowsWindow(WindowId window, QPoint screenPoint) override;
    QRect frameGeometry(WindowId window) override;
    std::optional<QMargins> windowFrame(WindowId window) override;
    void askWindowFrame(WindowId window) override;
    void moveWindow(WindowId window, QRect frame) override;
    QSize primaryScreenSize() override;
    std::uint32_t serverTime() override;
    void setAlwaysOnTop(WindowId window, bool onTop) override;
    bool isAlwaysOnTop(WindowId window) override;

private:
    struct Property {
        unsigned long type = 0;
        int format = 0;
        unsigned long items = 0;
        QByteArray bytes; // items of 8 bits as they are; of 32 bits as longs
    };
    // A window whose property changes reach Qt's connection while it is watched.
    struct Watch {
        WindowId window = 0;
        // The connection's event mask on the window before, when watching added to it.
        std::optional<long> maskBefore;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Calls onForegroundChange once the events now queued are handled.
    void tellForegroundChange();
    bool watched(WindowId window) const;
    void watch(Watch& slot, WindowId window);
    void unwatch(Watch& slot);
    void forget(WindowId window);
    // The property as the server holds it, of any type; read again only when
    // the window is not watched or the property changed since.
    std::optional<Property> property(WindowId window, unsigned long name);
    // A property of 32-bit items (windows, cardinals, atoms) as numbers.
    std::vector<unsigned long> numbers(WindowId window, unsigned long name, unsigned long type);
    std::vector<unsigned long> numbers(WindowId window, const char* name, unsigned long type);
    // The focused client where the window manager names no active window.
    WindowId focusedClient();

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
    void openTimeDisplay();
    void sendToRoot(WindowId window, const char* messageType, const std::array<long, 5>& data);

    _XDisplay* m_display = nullptr;
    WindowId m_root = 0;
    std::optional<long> m_rootMaskBefore;
    Watch m_front;
    Watch m_stateWindow;
    // Whether the foreground comes from the input focus, for want of an
    // active window named by a window manager.
    bool m_askingFocus = false;
    // Whether the changes of the last foreground window are heard: it is
    // watched, or there was none.
    bool m_frontHeard = false;
    // What was last read of the watched windows' properties; nothing for a
    // property the window does not have.
    std::map<std::pair<WindowId, unsigned long>, std::optional<Property>> m_known;
    // The titles of the watched windows, as read from those properties.
    std::map<WindowId, Text> m_titles;
    // Always-on-top settings asked of the window manager that it has not
    // answered yet with a change of the window's state.
    std::map<WindowId, bool> m_onTopAsked;
    // The atoms every tick uses, interned once.
    struct Atoms {
        unsigned long netActiveWindow = 0;
        unsigned long netWmName = 0;
        unsigned long utf8String = 0;
        unsigned long netWmPid = 0;
        unsigned long netWmState = 0;
        unsigned long netWmStateAbove = 0;
    } m_atoms;
    // A connection of our own for the server time, opened when first needed:
    // its events are ours to read, while Qt reads those of its own connection.
    _XDisplay* m_timeDisplay = nullptr;
    bool m_timeDisplayTried = false;
    WindowId m_timeWindow = 0;
    // Whether the server has XTest, once the first click asked.
    std::optional<bool> m_hasXTest;
    // The window whose frame the manager was asked for ahead of its map.
    WindowId m_frameAskedFor = 0;
    // Owns the queued call of onForegroundChange, which goes with it.
    QObject m_changeTeller;
    bool m_changeToTell = false;
};

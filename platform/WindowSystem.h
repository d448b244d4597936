// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The desktop's windows as the foreground keeper and the help command see
// them. Window ids are the window system's own (X11 window ids); 0 is no
// window. No call may block on another program.
class WindowSystem {
public:
    using WindowId = std::uint64_t;

    virtual ~WindowSystem() = default;

    // False where there is no window system to talk to (the offscreen
    // platform, Wayland without XWayland): every query then answers nothing.
    virtual bool available() const = 0;

    // The window that has the keyboard focus at top level; 0 when none.
    virtual WindowId foregroundWindow() = 0;
    // Whether onForegroundChange hears of every change of what the last
    // foregroundWindow() answered, of that window's title, and of the
    // always-on-top state last asked about; where it does not (no window
    // manager that names the active window), they are to be asked again.
    virtual bool reportsForegroundChanges() = 0;
    // Called on the GUI thread, after the window system's report, when any
    // of those may have changed; several reports close together make one call.
    std::function<void()> onForegroundChange;
    // The window's title as GBK; empty when it has none or is no window.
    virtual Text windowTitle(WindowId window) = 0;
    // The process that owns the window, or 0 when it does not say.
    virtual std::int64_t windowProcess(WindowId window) = 0;
    // Top-level windows whose title is exactly this text.
    virtual std::vector<WindowId> windowsTitled(const Text& title) = 0;
    // Top-level windows that the process owns.
    virtual std::vector<WindowId> windowsOfProcess(std::int64_t process) = 0;

    // Raises the window and asks the window manager to activate it.
    virtual void bringToTop(WindowId window) = 0;
    // Moves the pointer to a screen point (physical pixels), then presses and
    // releases the left button there. The pointer stays at the point.
    virtual void clickAt(QPoint screenPoint) = 0;
    // Whether a click at the screen point would reach the window: the point
    // lies inside it and no other top-level window, not even an invisible
    // one that only takes input, is over it there.
    virtual bool pointShowsWindow(WindowId window, QPoint screenPoint) = 0;
    // The window's outer frame on the screen, in physical pixels.
    virtual QRect frameGeometry(WindowId window) = 0;
    // The frame the window manager draws around a window of ours, or will
    // draw once it maps it: the widths of its left, top, right and bottom
    // edges in physical pixels. Before the first map the manager is asked,
    // and its answer waited for a moment. No frame where no window manager
    // runs; nothing when the manager does not tell (yet).
    virtual std::optional<QMargins> windowFrame(WindowId window) = 0;
    // Asks the window manager now for the frame it will draw around a window
    // of ours not mapped yet, and returns without waiting: windowFrame()
    // then finds the answer that came meanwhile, or waits for the rest.
    virtual void askWindowFrame(WindowId window) = 0;
    // Moves and resizes another program's window (outer frame).
    virtual void moveWindow(WindowId window, QRect frame) = 0;
    // The primary screen's size in physical pixels.
    virtual QSize primaryScreenSize() = 0;
    // The window system's clock now, in its own milliseconds (the X server's
    // time); 0 where there is none. A program started at the learner's
    // command carries it, so that the window manager knows the learner
    // asked for its window.
    virtual std::uint32_t serverTime() = 0;
    // Keeps the window above others, or lets it go, without re-creating,
    // moving, resizing or activating it.
    virtual void setAlwaysOnTop(WindowId window, bool onTop) = 0;
    // Whether the window is kept above others: as the window manager last
    // said, or as last asked while it has not answered yet. Cheap enough to
    // ask at every tick.
    virtual bool isAlwaysOnTop(WindowId window) = 0;
};

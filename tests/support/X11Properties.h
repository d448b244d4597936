// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the X server itself holds about a window, read on a test's own
// connection: the window manager's view, independent of the program's.

#include <QMargins>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <optional>
#include <vector>

// A property of 32-bit values (windows, atoms, cardinals), as many as it
// holds up to most; empty when the window has none of that type.
inline std::vector<unsigned long> property32(Display* display, Window window, const char* name, Atom type,
                                             long most = 4096)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type, &actualType,
                       &format, &items, &remaining, &data);
    std::vector<unsigned long> values;
    if (data) {
        // Xlib hands format-32 items over as longs.
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + items);
        }
        XFree(data);
    }
    return values;
}

// Whether an atom-list property (_NET_WM_STATE, _NET_SUPPORTED) names atom.
inline bool propertyHoldsAtom(Display* display, Window window, const char* name, const char* atom)
{
    const auto atoms = property32(display, window, name, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), XInternAtom(display, atom, False)) != atoms.end();
}

// The window the window manager calls active, or 0.
inline Window activeWindowOnServer(Display* display)
{
    const auto active = property32(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return active.size() == 1 ? active.front() : 0;
}

// The frame edges the window manager says it drew around window.
inline std::optional<QMargins> frameExtentsOnServer(Display* display, Window window)
{
    // left, right, top, bottom
    const auto edges = property32(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (edges.size() != 4)
        return std::nullopt;
    return QMargins(static_cast<int>(edges[0]), static_cast<int>(edges[2]), static_cast<int>(edges[1]),
                    static_cast<int>(edges[3]));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/LaunchTime.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <xcb/xcb.h>

namespace {

// Searched for from the end of an id, so an earlier "_TIME" in the text before it does no harm:
// "a_TIME1_TIME25" gives 25.
constexpr QByteArrayView timeMark = "_TIME";
constexpr auto startupIdVariable = "DESKTOP_STARTUP_ID";
constexpr auto userTimeAtom = "_NET_WM_USER_TIME";
constexpr auto activeWindowAtom = "_NET_ACTIVE_WINDOW";
constexpr std::uint8_t format32 = 32;
// An ordinary program asks, not a pager: the manager weighs the time given.
constexpr std::uint32_t sourceApplication = 1;

// Borrows the connection Qt itself runs on, so callers must not close it. Null without an
// application object or on another platform than X11; both window functions then return early.
xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's answer. The 0 makes the server create an unknown atom, so XCB_ATOM_NONE
// here means that the request failed. The reply is the caller's to free.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return atom;
}

} // namespace

std::optional<std::uint32_t> LaunchTime::fromStartupId(QByteArrayView id)
{
    const qsizetype mark = id.lastIndexOf(timeMark);
    if (mark < 0)
        return std::nullopt;
    const QByteArrayView digits = id.sliced(mark + timeMark.size());
    // digits10 is 9 here, so ten digits pass, as many as 4294967295 has. The limit also keeps the
    // 64-bit sum below from overflowing; 4294967296 gets through it and is refused after the loop.
    if (digits.isEmpty() || digits.size() > std::numeric_limits<std::uint32_t>::digits10 + 1)
        return std::nullopt;
    std::uint64_t time = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        time = time * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (time > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

// An unset variable reads as empty and gives nothing. The view into the temporary lasts until the
// call returns, and only a number leaves it.
std::optional<std::uint32_t> LaunchTime::fromEnvironment() { return fromStartupId(qgetenv(startupIdVariable)); }

void LaunchTime::giveToWindow(QWindow& window, std::uint32_t time)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t userTime = atomNamed(connection, userTimeAtom);
    if (userTime == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), userTime,
                        XCB_ATOM_CARDINAL, format32, 1, &time);
    // xcb only queues requests; the flush sends the property on its way before the caller goes on
    // to show the window.
    xcb_flush(connection);
}

void LaunchTime::askToActivate(QWindow& window, std::uint32_t time)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t activeWindow = atomNamed(connection, activeWindowAtom);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (activeWindow == XCB_ATOM_NONE || !screen)
        return;
    // Zeroed first, so the fields left unset, among them the requestor's own active window, read
    // as none.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = format32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = activeWindow;
    message.data.data32[0] = sourceApplication;
    message.data.data32[1] = time;
    // Sent to the root window with these masks, the message reaches the window manager, which
    // listens there; message.window tells it which window is meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

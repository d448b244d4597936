// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>

class QWindow;

// The moment the learner asked for the help, as the program that started the
// viewer passes it on: the "_TIME" at the end of a startup notification id
// (DESKTOP_STARTUP_ID), in the X server's milliseconds. Given to the window
// manager as the window's user time and with a request to activate it, it
// tells the manager that the learner wants this window now, so that
// focus-stealing prevention lets it come in front of the program it was
// asked from. The request is needed where the manager refuses the focus on
// map to any window that an always-on-top one overlaps (mutter does).
namespace LaunchTime {

// The time an id ends with ("…_TIME12345"); nothing when it carries none.
std::optional<std::uint32_t> fromStartupId(QByteArrayView id);
// The time from this process's DESKTOP_STARTUP_ID. Read it before the
// QApplication exists: Qt takes the variable out of the environment.
std::optional<std::uint32_t> fromEnvironment();
// Sets the window's _NET_WM_USER_TIME; call after it is created and before
// it is shown. Does nothing off X11.
void giveToWindow(QWindow& window, std::uint32_t time);
// Asks the window manager to activate the window, as asked at that time;
// call once it is on the screen. Does nothing off X11.
void askToActivate(QWindow& window, std::uint32_t time);

} // namespace LaunchTime

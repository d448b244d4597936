// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

// The keeper and the help watch work through X11 only, so the trainer asks
// Qt for its X11 platform whatever QT_QPA_PLATFORM names (wayland, for one:
// on a Wayland desktop XWayland serves). Qt's headless platforms, offscreen
// and minimal, are left as asked. Call before Qt starts.
void chooseX11Platform();

// Why the trainer cannot open its window here, in words for the learner's
// terminal, or empty when a display is there to use. Asked before Qt
// starts, which would otherwise abort without a display, or hang on one
// that takes the connection and never answers: a display gets that long to
// answer. After a problem the program must end at once (std::_Exit), as
// the connection may still be waited for on a thread of its own.
QString displayProblem(std::chrono::milliseconds patience = std::chrono::seconds(5));

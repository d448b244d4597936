// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

#include <array>

// Where the trainer goes on quietly without something it would use (no
// sound device, no X11, a file it cannot read), it says so in the logging
// category of that concern, at info level. All of them are silent unless
// asked for: QT_LOGGING_RULES="jianwufeihua.*=true" turns them all on,
// "jianwufeihua.speech=true" one of them.

// jianwufeihua.speech: espeak-ng, the sound device and the voice.
Q_DECLARE_LOGGING_CATEGORY(speechLog)
// jianwufeihua.x11: the window-system calls of the foreground keeper and the help command.
Q_DECLARE_LOGGING_CATEGORY(x11Log)
// jianwufeihua.help: opening the help file in its viewer.
Q_DECLARE_LOGGING_CATEGORY(helpLog)
// jianwufeihua.files: the word files and the About file.
Q_DECLARE_LOGGING_CATEGORY(filesLog)
// jianwufeihua.web: the web page of the link line.
Q_DECLARE_LOGGING_CATEGORY(webLog)
// jianwufeihua.startup: the lock that keeps one trainer a display.
Q_DECLARE_LOGGING_CATEGORY(startupLog)

// Every category above: one declared here is listed here too.
inline constexpr std::array logCategories { &speechLog, &x11Log, &helpLog, &filesLog, &webLog, &startupLog };

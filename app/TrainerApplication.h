// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace detail {
// The command line the trainer hands to Qt: its own name and nothing else.
struct ProgramNameOnly {
    explicit ProgramNameOnly(char* programName)
        : values { programName, nullptr }
    {
    }
    int count = 1;
    char* values[2];
};
} // namespace detail

// The trainer's application object. The trainer takes no command line, so
// Qt sees the program's name only and its own options (-reverse, -style,
// -stylesheet, -qwindowtitle ...) change nothing.
class TrainerApplication : private detail::ProgramNameOnly, public QApplication {
public:
    explicit TrainerApplication(char* programName);

    // Names the program to the desktop. There is no display name: Qt would
    // add it to every window title but the main window's, and the message
    // boxes are titled exactly "关于：" and "注意：".
    static void nameProgram();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QString>

// What the trainer asks of the desktop beyond its own window: opening the
// help file and the web page, and closing a help viewer it opened. Nothing
// here waits for the program it starts; failures are not reported.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file in the program that shows its kind.
    virtual void openFile(const QString& path) = 0;
    // Opens an http or https address in the default browser; any other
    // address is refused.
    virtual void openWebAddress(const QString& url) = 0;
    // Ends the process behind a top-level window with exactly this title, but
    // only when it is a help viewer this shell started.
    virtual void endHelpViewerTitled(const Text& title) = 0;
};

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

    // Opens a file in the program that shows its kind; a file that is
    // missing or cannot be read opens nothing.
    virtual void openFile(const QString& path) = 0;
    // Opens an http or https address in the default browser; any other
    // address is refused.
    virtual void openWebAddress(const QString& url) = 0;
    // Ends the help viewers left open: the process behind a top-level window
    // with exactly this title, but only when it runs the trainer's own
    // viewer program (whoever started it, an earlier run of the trainer
    // among them), and any viewer this shell started that still shows no
    // window.
    virtual void endHelpViewerTitled(const Text& title) = 0;
};

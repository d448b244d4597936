// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBox.h"

class QString;

// The message box as a dialog of its own, kept above the trainer's window:
// the text on the box's face, plain, scrolling when it does not fit the
// screen, and one OK button without an icon. However long the text, only
// what can show on the screen is measured and laid out.
class QtMessageBox : public MessageBox {
public:
    void show(const Text& text, const Text& title) override;

    // The text as the box shows it: CR LF, CR and LF each end a line; a line
    // of more than maxShownLineLength characters goes on in a new paragraph
    // of the box, so that no paragraph takes long to lay out.
    static QString shownText(const Text& text);
    static constexpr int maxShownLineLength = 2048;
};

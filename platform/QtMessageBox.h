// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBox.h"

// The message box as a dialog of its own, kept above the trainer's window:
// the text on the box's face, plain, scrolling when it does not fit the
// screen, and one OK button ("确定") without an icon. However long the
// text, only what can show on the screen is measured and laid out.
class QtMessageBox : public MessageBox {
public:
    void show(const Text& text, const Text& title) override;
};

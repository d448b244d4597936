// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBox.h"

// The message box as a QMessageBox, kept above the trainer's own window.
class QtMessageBox : public MessageBox {
public:
    void show(const Text& text, const Text& title) override;
};

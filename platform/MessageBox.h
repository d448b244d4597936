// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

// A modal message with one OK button: no icon, no owner window, modal for
// the whole program, plain text. Returns when the learner has closed it;
// events (timer ticks among them) go on being handled meanwhile.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const Text& text, const Text& title) = 0;
};

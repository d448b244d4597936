// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <cstddef>

// A modal message with one OK button: no icon, no owner window, modal for
// the whole program, plain text. Returns when the learner has closed it;
// events (timer ticks among them) go on being handled meanwhile.
class MessageBox {
public:
    // The most of a text the box shows, in bytes and in lines: however long
    // the text, the box comes up at once and holds little memory. A longer
    // text is cut there, and a last line "……" marks the cut.
    static constexpr std::size_t mostShownBytes = std::size_t(256) << 10;
    static constexpr int mostShownLines = 2000;

    virtual ~MessageBox() = default;
    virtual void show(const Text& text, const Text& title) = 0;
};

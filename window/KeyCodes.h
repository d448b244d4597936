// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QKeyEvent;

// Keys as the key-pressed event reports them: the virtual-key codes of the
// Windows convention, with the numeric keypad's digits and operators
// reported as the main keyboard's keys.
namespace KeyCodes {

constexpr int backspace = 0x08;
// What a key reports while an input method takes it.
constexpr int processKey = 0xE5;

int virtualKey(const QKeyEvent& event);
// 1 Ctrl, 2 Shift, 4 Alt, added.
int keyState(Qt::KeyboardModifiers modifiers);
// Whether the key types a character into an edit box (Backspace does;
// arrows, Delete and the function keys do not).
bool typesCharacter(const QKeyEvent& event);
// The code of the character the key types.
int characterCode(const QKeyEvent& event);

} // namespace KeyCodes

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/KeyCodes.h"

#include "window/Unit.h"

#include <QKeyEvent>

namespace KeyCodes {

namespace {

    // Turns Qt key events into Windows-style key codes, modifier sums and character codes.
    // virtualKey settles ranges and keypad exceptions by arithmetic and looks up the rest in
    // namedKeys, while typesCharacter and characterCode work from the key first and fall back on
    // the event's text. The functions keep no state, so they can be called in any order.
    struct KeyPair {
        int qtKey;
        int virtualKey;
    };

    // Keys whose virtual-key code is not their own character code.
    constexpr KeyPair namedKeys[] = {
        { Qt::Key_Backspace, 0x08 },
        { Qt::Key_Tab, 0x09 },
        { Qt::Key_Backtab, 0x09 },
        { Qt::Key_Clear, 0x0C },
        { Qt::Key_Return, 0x0D },
        { Qt::Key_Enter, 0x0D },
        { Qt::Key_Shift, 0x10 },
        { Qt::Key_Control, 0x11 },
        { Qt::Key_Alt, 0x12 },
        { Qt::Key_Pause, 0x13 },
        { Qt::Key_CapsLock, 0x14 },
        { Qt::Key_Escape, 0x1B },
        { Qt::Key_Space, 0x20 },
        { Qt::Key_PageUp, 0x21 },
        { Qt::Key_PageDown, 0x22 },
        { Qt::Key_End, 0x23 },
        { Qt::Key_Home, 0x24 },
        { Qt::Key_Left, 0x25 },
        { Qt::Key_Up, 0x26 },
        { Qt::Key_Right, 0x27 },
        { Qt::Key_Down, 0x28 },
        { Qt::Key_Print, 0x2C },
        { Qt::Key_Insert, 0x2D },
        { Qt::Key_Delete, 0x2E },
        { Qt::Key_Meta, 0x5B },
        { Qt::Key_Menu, 0x5D },
        { Qt::Key_NumLock, 0x90 },
        { Qt::Key_ScrollLock, 0x91 },
        // Punctuation keys of a US keyboard, shifted or not.
        { Qt::Key_Semicolon, 0xBA },
        { Qt::Key_Colon, 0xBA },
        { Qt::Key_Equal, 0xBB },
        { Qt::Key_Plus, 0xBB },
        { Qt::Key_Comma, 0xBC },
        { Qt::Key_Less, 0xBC },
        { Qt::Key_Minus, 0xBD },
        { Qt::Key_Underscore, 0xBD },
        { Qt::Key_Period, 0xBE },
        { Qt::Key_Greater, 0xBE },
        { Qt::Key_Slash, 0xBF },
        { Qt::Key_Question, 0xBF },
        { Qt::Key_QuoteLeft, 0xC0 },
        { Qt::Key_AsciiTilde, 0xC0 },
        { Qt::Key_BracketLeft, 0xDB },
        { Qt::Key_BraceLeft, 0xDB },
        { Qt::Key_Backslash, 0xDC },
        { Qt::Key_Bar, 0xDC },
        { Qt::Key_BracketRight, 0xDD },
        { Qt::Key_BraceRight, 0xDD },
        { Qt::Key_Apostrophe, 0xDE },
        { Qt::Key_QuoteDbl, 0xDE },
        // Shifted digits.
        { Qt::Key_Exclam, '1' },
        { Qt::Key_At, '2' },
        { Qt::Key_NumberSign, '3' },
        { Qt::Key_Dollar, '4' },
        { Qt::Key_Percent, '5' },
        { Qt::Key_AsciiCircum, '6' },
        { Qt::Key_Ampersand, '7' },
        { Qt::Key_Asterisk, '8' },
        { Qt::Key_ParenLeft, '9' },
        { Qt::Key_ParenRight, '0' },
    };

    // Keys that never type a character, though Qt may give them text.
    constexpr int silentKeys[] = {
        Qt::Key_Left,    Qt::Key_Right,      Qt::Key_Up,      Qt::Key_Down,   Qt::Key_Home,   Qt::Key_End,
        Qt::Key_PageUp,  Qt::Key_PageDown,   Qt::Key_Insert,  Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Tab,
        Qt::Key_Backtab, Qt::Key_Shift,      Qt::Key_Control, Qt::Key_Alt,    Qt::Key_Meta,   Qt::Key_CapsLock,
        Qt::Key_NumLock, Qt::Key_ScrollLock, Qt::Key_Pause,   Qt::Key_Print,  Qt::Key_Menu,   Qt::Key_Clear,
    };

} // namespace

int virtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // These two come before the table, which would give '8' for the asterisk and 0xBB for plus.
    // The other keypad operators have no case of their own and take the main keyboard's codes.
    if (keypad && key == Qt::Key_Asterisk)
        return 0x6A;
    if (keypad && key == Qt::Key_Plus)
        return 0x6B;
    // Qt's values for digits and letters equal their ASCII codes, so they pass unchanged; a letter
    // gives its capital's code with or without Shift.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key; // the keypad's digits as the main keys
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // F1 is 0x70 and the rest follow in order, so F5 gives 0x74 and F24 gives 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    for (const KeyPair& pair : namedKeys) {
        if (pair.qtKey == key)
            return pair.virtualKey;
    }
    // Zero means that the key has no code here, as for F25 and above.
    return 0;
}

int keyState(Qt::KeyboardModifiers modifiers)
{
    // Each modifier adds its own bit, so Ctrl with Alt gives 1 + 4 = 5.
    int state = 0;
    if (modifiers.testFlag(Qt::ControlModifier))
        state += Unit::ctrlState;
    if (modifiers.testFlag(Qt::ShiftModifier))
        state += Unit::shiftState;
    if (modifiers.testFlag(Qt::AltModifier))
        state += Unit::altState;
    return state;
}

bool typesCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    // Decided before the text is looked at, so these count as typing whatever text the event
    // carries.
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return false;
    // Has to come before the text test: Escape, Tab and Delete can arrive with a control character
    // as their text, which would otherwise count as typing.
    for (int silent : silentKeys) {
        if (silent == key)
            return false;
    }
    return !event.text().isEmpty();
}

int characterCode(const QKeyEvent& event)
{
    // Backspace and both Enter keys get fixed codes that do not depend on the event's text.
    if (event.key() == Qt::Key_Backspace)
        return backspace;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return '\r';
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    // Converting to UCS-4 joins a surrogate pair into one code, so a character outside the basic
    // plane is not cut in half. Only the first character of a longer text is reported.
    return static_cast<int>(text.toUcs4().value(0));
}

} // namespace KeyCodes

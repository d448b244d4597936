// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// The control theme: push buttons, check boxes, radio buttons, group boxes,
// edit boxes, combo boxes and spin boxes drawn flat, with gradient faces and
// a one-pixel frame in the scheme's colour, for every control of the program
// including message boxes made later. Labels and pictures keep their look.
// With it goes one palette for the whole program, whatever the desktop's
// theme, style or colour preference: the template fixes every colour.
// On or off, Alt pressed and released alone puts the keyboard on the menu bar.
namespace ControlTheme {

// Fusion, with the program's palette and the keyboard's way to the menus:
// what the window is made under, so that no unit is made, measured or
// coloured with the desktop's style or palette.
void useBaseLook();
// Scheme 1 blue-grey, 2 olive green, 3 silver; any other number switches
// the theme off, back to the base look.
void switchOn(int scheme);
// The frame colour of a scheme; invalid for a number that is no scheme.
QColor schemeColour(int scheme);
// The scheme in force, 0 when the theme is off.
int currentScheme();
// The program's palette: the colours Qt draws with when the desktop names
// none (its Fusion palette), written out.
QPalette palette();

} // namespace ControlTheme

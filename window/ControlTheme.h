// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The control theme: push buttons, check boxes, radio buttons, group boxes,
// edit boxes, combo boxes and spin boxes drawn flat, with gradient faces and
// a one-pixel frame in the scheme's colour, for every control of the program
// including message boxes made later. Labels and pictures keep their look.
namespace ControlTheme {

// Scheme 1 blue-grey, 2 olive green, 3 silver; any other number switches
// the theme off.
void switchOn(int scheme);
// The frame colour of a scheme; invalid for a number that is no scheme.
QColor schemeColour(int scheme);
// The scheme in force, 0 when the theme is off.
int currentScheme();

} // namespace ControlTheme

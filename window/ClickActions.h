// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

// The accessible face of a unit the learner clicks (button, check box, radio
// button): its role, caption and mark as Qt tells them, and actions (press
// for a button, toggle for a check box or radio) that are a left click at
// the unit's middle, so that switch access, voice control and a screen
// reader work the unit exactly as the mouse does: the same focus, the same
// press and release events through the window's dispatch, the same clicked.
namespace ClickActions {

void takeActionsAsClicks(QAbstractButton* button);

// What the window does with a press before Qt gives the pressed widget the
// focus (the input box throws an open composition away), done before each
// action's click too; empty: nothing.
void setBeforePress(std::function<void(QWidget* pressed)> beforePress);

} // namespace ClickActions

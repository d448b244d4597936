// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why the trainer cannot open its window here, in words for the learner's
// terminal, or empty when a display is there to use. Asked before Qt
// starts, which would otherwise abort without a display.
QString displayProblem();

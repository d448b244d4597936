// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LabelUnit;

// The answer counts live only in the captions of their labels: read as a
// number (an empty caption is 0) and written back in decimal.
namespace Counts {

double read(const LabelUnit& label);
void addOne(LabelUnit& label);

} // namespace Counts

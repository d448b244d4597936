// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/Counts.h"

#include "window/LabelUnit.h"

namespace Counts {

double read(const LabelUnit& label) { return numberFromText(label.caption()); }

// A caption of "7" becomes "8"; an empty one becomes "1".
void addOne(LabelUnit& label) { label.setCaption(textFromNumber(read(label) + 1)); }

} // namespace Counts

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrainerApplication.h"

namespace {
constexpr auto shownName = "jianwufeihua";
} // namespace

TrainerApplication::TrainerApplication(char* programName)
    : ProgramNameOnly(programName)
    , QApplication(count, values)
{
    nameProgram();
}

void TrainerApplication::nameProgram() { QApplication::setApplicationName(QString::fromLatin1(shownName)); }

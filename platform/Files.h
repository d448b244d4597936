// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// The whole file as bytes. Any failure (missing, unreadable, a folder, too
// large to hold) gives no bytes; the learner sees no message, the files
// log says why.
std::string readWholeFile(const QString& path);

// The folder that holds the running program.
QString programFolder();

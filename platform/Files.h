// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>
#include <string>

// The most of a file that is ever read: far more than a word file needs (a
// draw reaches only the first 32,768 items) or an About text holds.
constexpr std::size_t maximumFileBytes = std::size_t(64) << 20;

// The file as bytes, at most maximumFileBytes of them; the rest is ignored.
// Only a regular file is read (a symbolic link to one too): a FIFO, a device,
// a folder or anything else gives no bytes, as do a missing or unreadable
// file, all without blocking. The learner sees no message; the files log
// says why.
std::string readWholeFile(const QString& path);

// The learner's own data folder: $XDG_DATA_HOME when it is an absolute path,
// else ~/.local/share.
QString learnerDataFolder();

// The folder that holds the running program.
QString programFolder();

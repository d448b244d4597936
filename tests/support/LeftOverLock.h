// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a start may find under the one-instance lock's name, made for a test.

#include "tests/support/OpenWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Makes at path what kind names: "empty" (what a crash between making the
// file and writing it leaves), "garbage", "folder", "dangling link" or
// "fifo" (through watch, which lets a start that blocks opening it go);
// whether it made it.
inline bool makeLeftOverLock(const QString& kind, const QString& path, OpenWatch& watch)
{
    if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        return kind == QLatin1String("empty") || file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)) == 11;
    }
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("dangling link"))
        return QFile::link(QFileInfo(path).dir().filePath(QStringLiteral("gone")), path);
    if (kind == QLatin1String("fifo"))
        return watch.makeFifo(QFileInfo(path).fileName()) == path && QFileInfo(path).exists();
    return false;
}

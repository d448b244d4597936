// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <new>

std::string readWholeFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return {};
    std::string bytes;
    try {
        const qint64 size = file.size();
        if (size > 0)
            bytes.reserve(static_cast<std::size_t>(size));
        char chunk[1 << 16];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            if (got < 0)
                return {};
            if (got == 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::length_error&) {
        return {};
    }
    return bytes;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

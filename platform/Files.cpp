// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

std::string readFailed(const QString& path, const char* why)
{
    qCInfo(filesLog, "%s: %s, read as empty", qUtf8Printable(QFileInfo(path).absoluteFilePath()), why);
    return {};
}

} // namespace

std::string readWholeFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        return readFailed(path, "a folder, not a file");
    if (!file.open(QIODevice::ReadOnly))
        return readFailed(path, qUtf8Printable(file.errorString()));
    std::string bytes;
    try {
        const qint64 size = file.size();
        if (size > 0)
            bytes.reserve(static_cast<std::size_t>(size));
        char chunk[1 << 16];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            if (got < 0)
                return readFailed(path, qUtf8Printable(file.errorString()));
            if (got == 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return readFailed(path, "too large to hold");
    } catch (const std::length_error&) {
        return readFailed(path, "too large to hold");
    }
    return bytes;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

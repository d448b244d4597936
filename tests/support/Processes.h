// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The running processes as /proc shows them, for the tests that start
// programs which outlive their starter (the help viewer).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <vector>

// The processes that run the program file at path.
inline std::vector<std::int64_t> processesRunning(const QString& path)
{
    const QString program = QFileInfo(path).canonicalFilePath();
    std::vector<std::int64_t> found;
    if (program.isEmpty())
        return found; // no such program: nothing runs it (and every unreadable link would match)
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const std::int64_t pid = entry.toLongLong(&isPid);
        if (isPid && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == program)
            found.push_back(pid);
    }
    return found;
}

// The value of a variable in a running process's environment; empty when it
// has none or the process is gone.
inline QByteArray environmentOf(std::int64_t pid, const QByteArray& name)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& entry : file.readAll().split('\0'))
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return {};
}

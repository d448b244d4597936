// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the file however reading it ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

constexpr std::size_t chunkBytes = std::size_t(1) << 16;

std::string readFailed(const QString& path, const char* why)
{
    qCInfo(filesLog, "%s: %s, read as empty", qUtf8Printable(QFileInfo(path).absoluteFilePath()), why);
    return {};
}

// Why a file of this kind is not read.
const char* notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file";
    return "not a regular file";
}

} // namespace

std::string readWholeFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file is opened at all: opening some devices has effects
    // of its own. Opening does not block, so that a FIFO put there after the
    // first look returns at once; what was opened is checked again.
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return readFailed(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return readFailed(path, notAFile(status.st_mode));
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return readFailed(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return readFailed(path, notAFile(status.st_mode));
    std::string bytes;
    try {
        // The size is a hint only: the file may grow or shrink while it is read.
        if (status.st_size > 0)
            bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), maximumFileBytes));
        char chunk[chunkBytes];
        while (bytes.size() < maximumFileBytes) {
            const ssize_t got = ::read(file.get(), chunk, std::min(sizeof chunk, maximumFileBytes - bytes.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return readFailed(path, std::strerror(errno));
            if (got == 0)
                return bytes;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return readFailed(path, "too large to hold");
    }
    char beyond = 0;
    if (::read(file.get(), &beyond, 1) == 1)
        qCInfo(filesLog, "%s: longer than %zu bytes, the rest is ignored",
               qUtf8Printable(QFileInfo(path).absoluteFilePath()), maximumFileBytes);
    return bytes;
}

QString learnerDataFolder()
{
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path there is invalid and ignored, as the XDG base directories say.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

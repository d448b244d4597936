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

constexpr std::size_t readPieceBytes = std::size_t(1) << 16;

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

FileReader::FileReader(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file is opened at all: opening some devices has effects
    // of its own. Opening does not block, so that a FIFO put there after the
    // first look returns at once; what was opened is checked again.
    struct stat status { };
    if (::stat(name.constData(), &status) != 0) {
        m_failure = std::strerror(errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        m_failure = notAFile(status.st_mode);
        return;
    }
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        m_failure = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        m_failure = notAFile(status.st_mode);
    if (!m_failure.empty() && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string_view FileReader::next()
{
    if (m_fd < 0 || !m_failure.empty() || m_offset >= maximumFileBytes) {
        char beyond = 0;
        m_cutAtCap
            = m_fd >= 0 && m_failure.empty() && ::pread(m_fd, &beyond, 1, static_cast<off_t>(m_offset)) == 1;
        return {};
    }
    // The first piece is read once: a reader that looks at the start of
    // the file and then reads it from there gets it again as it was.
    if (m_offset == 0 && m_firstPieceBytes > 0) {
        m_offset = m_firstPieceBytes;
        return { m_piece.get(), m_firstPieceBytes };
    }
    if (!m_piece)
        m_piece = std::make_unique_for_overwrite<char[]>(readPieceBytes);
    m_firstPieceBytes = 0;
    for (;;) {
        const ssize_t got = ::pread(m_fd, m_piece.get(), std::min(readPieceBytes, maximumFileBytes - m_offset),
                                    static_cast<off_t>(m_offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_failure = std::strerror(errno);
            return {};
        }
        if (m_offset == 0)
            m_firstPieceBytes = static_cast<std::size_t>(got);
        m_offset += static_cast<std::size_t>(got);
        return { m_piece.get(), static_cast<std::size_t>(got) };
    }
}

void FileReader::rewind()
{
    m_offset = 0;
    m_cutAtCap = false;
}

MemoryBytes::MemoryBytes(std::string_view bytes, std::size_t pieceBytes)
    : m_bytes(bytes)
    , m_pieceBytes(std::max<std::size_t>(pieceBytes, 1))
{
}

std::string_view MemoryBytes::next()
{
    const std::string_view piece = m_bytes.substr(std::min(m_offset, m_bytes.size()), m_pieceBytes);
    m_offset += piece.size();
    return piece;
}

std::string readWholeFile(const QString& path, std::size_t mostBytes)
{
    FileReader file(path);
    std::string bytes;
    bool cut = false;
    try {
        for (std::string_view piece = file.next(); !piece.empty(); piece = file.next()) {
            cut = piece.size() > mostBytes - bytes.size();
            bytes.append(piece.substr(0, mostBytes - bytes.size()));
            if (cut)
                break;
        }
    } catch (const std::bad_alloc&) {
        return readFailed(path, "too large to hold");
    }
    if (!file.failure().empty())
        return readFailed(path, file.failure().c_str());
    if (cut || file.cutAtCap())
        qCInfo(filesLog, "%s: longer than %zu bytes, the rest is ignored",
               qUtf8Printable(QFileInfo(path).absoluteFilePath()), std::min(mostBytes, maximumFileBytes));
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most of a lock file that is read: its first line names the holder.
constexpr std::size_t lockReadBytes = 256;
// A stale lock may be replaced by another start in the same moment; after
// that many rounds this start goes on without the lock.
constexpr int attempts = 4;

// A folder only its owner can write to, and that owner us: a lock there is
// no other user's to take or to fake.
bool privateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.ownerId() == ::geteuid()
        && !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// The program a process runs, by the name of its file; empty when there is
// no such process.
std::string programOf(const std::string& process)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/" + process + "/exe").c_str(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    std::string path(target, static_cast<std::size_t>(length));
    // A program file replaced while it runs, as a rebuild does.
    const std::string replaced = " (deleted)";
    if (path.size() > replaced.size()
        && path.compare(path.size() - replaced.size(), replaced.size(), replaced) == 0)
        path.resize(path.size() - replaced.size());
    return path.substr(path.rfind('/') + 1);
}

bool runsThisProgram(std::int64_t process)
{
    const std::string program = programOf(std::to_string(process));
    return !program.empty() && program == programOf("self");
}

// The holder a lock file names on its first line, or 0.
std::int64_t holderNamed(int descriptor)
{
    char bytes[lockReadBytes + 1];
    ssize_t length = -1;
    do
        length = ::read(descriptor, bytes, lockReadBytes);
    while (length < 0 && errno == EINTR);
    if (length <= 0)
        return 0;
    bytes[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const long long process = std::strtoll(bytes, &end, 10);
    if (errno != 0 || end == bytes || *end != '\n' || process <= 0)
        return 0;
    return process;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// Whether the descriptor and the path still name the same file.
bool sameFile(int descriptor, const QByteArray& path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// What the lock file says: the holder's process, the program's name and the
// host, one a line, as Qt's QLockFile writes it.
QByteArray contents()
{
    return QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + QByteArray(programOf("self").c_str())
        + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written
            = ::write(descriptor, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString InstanceLock::fileName(const QString& display)
{
    // ":0.1" is screen 1 of display :0; a path-like name keeps its slashes out.
    QString server = display;
    const qsizetype screen = server.lastIndexOf(u'.');
    bool isNumber = false;
    if (screen > server.lastIndexOf(u':'))
        static_cast<void>(server.mid(screen + 1).toUInt(&isNumber));
    if (isNumber)
        server.truncate(screen);
    server.replace(u'/', u'_');
    return QStringLiteral("jianwufeihua-%1.lock").arg(server);
}

InstanceLock::InstanceLock(const QString& display, const QString& runtimeFolder)
{
    if (!privateFolder(runtimeFolder)) {
        qCInfo(startupLog,
               "no private runtime folder (XDG_RUNTIME_DIR \"%s\"): nothing keeps a second trainer "
               "from starting",
               qUtf8Printable(runtimeFolder));
        return;
    }
    m_path = QDir(runtimeFolder).filePath(fileName(display));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (create())
            return;
        if (errno != EEXIST) {
            qCInfo(startupLog, "cannot make the lock %s (%s): nothing keeps a second trainer from starting",
                   qUtf8Printable(m_path), std::strerror(errno));
            return;
        }
        switch (look()) {
        case Found::live:
        case Found::kept:
            return;
        case Found::gone:
        case Found::stale:
            break;
        }
    }
    qCInfo(startupLog, "the lock %s keeps being replaced: this trainer runs without it", qUtf8Printable(m_path));
}

InstanceLock::~InstanceLock()
{
    if (m_descriptor < 0)
        return;
    if (sameFile(m_descriptor, QFile::encodeName(m_path)))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
}

// Makes the lock file, locked and naming this process, or leaves errno
// EEXIST when something is there already.
bool InstanceLock::create()
{
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).path());
    const QByteArray text = contents();
    // The file comes into being whole: made without a name, locked and
    // written, then named. Another start never sees it empty.
    int descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && writeAll(descriptor, text)
            && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_descriptor = descriptor;
            return true;
        }
        const int error = errno;
        ::close(descriptor);
        errno = error;
        if (error == EEXIST)
            return false;
    }
    // A file system without nameless files, or no /proc to name one through.
    descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    if (!writeAll(descriptor, text)) {
        const int error = errno;
        ::unlink(path.constData());
        ::close(descriptor);
        errno = error;
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

// What is under the lock's name: a running trainer's lock (its holder then
// known), something stale that is now removed, something that stays, or
// nothing any more.
InstanceLock::Found InstanceLock::look()
{
    const QByteArray path = QFile::encodeName(m_path);
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0)
        return Found::gone;
    if (!S_ISREG(status.st_mode)) {
        const bool removed
            = (S_ISDIR(status.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0;
        if (!removed && errno == ENOENT)
            return Found::gone;
        if (!removed) {
            qCInfo(startupLog, "the lock %s is %s that cannot be removed (%s): this trainer runs without it",
                   qUtf8Printable(m_path), kindOf(status.st_mode), std::strerror(errno));
            return Found::kept;
        }
        qCInfo(startupLog, "the lock %s was %s: replaced", qUtf8Printable(m_path), kindOf(status.st_mode));
        return Found::stale;
    }
    // Never blocks: a FIFO put there after the look above is opened
    // without waiting for a writer, and then seen not to be a file.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == EACCES && ::unlink(path.constData()) == 0) {
        // No trainer makes a lock it cannot read back.
        qCInfo(startupLog, "the lock %s could not be read: replaced", qUtf8Printable(m_path));
        return Found::stale;
    }
    if (descriptor < 0)
        return errno == ENOENT || errno == ELOOP ? Found::gone : Found::kept;
    struct stat opened { };
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return Found::gone;
    }
    const std::int64_t named = holderNamed(descriptor);
    // A running holder keeps it locked; only the one that takes the lock
    // itself may remove it, so two starts never both replace it.
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    const bool unlockable = !free && errno != EWOULDBLOCK;
    if (!free && !unlockable) {
        ::close(descriptor);
        if (named && runsThisProgram(named)) {
            m_holder = named;
            return Found::live;
        }
        qCInfo(startupLog, "the lock %s is held by a process that is no trainer: this trainer runs without it",
               qUtf8Printable(m_path));
        return Found::kept;
    }
    // Where files cannot be locked, the holder named tells alone.
    if (unlockable && named && runsThisProgram(named)) {
        ::close(descriptor);
        m_holder = named;
        return Found::live;
    }
    const bool removed = sameFile(descriptor, path) && ::unlink(path.constData()) == 0;
    ::close(descriptor);
    if (removed)
        qCInfo(startupLog, "the lock %s named %s: replaced", qUtf8Printable(m_path),
               named ? "a process that no longer runs the trainer" : "no process");
    return removed ? Found::stale : Found::gone;
}

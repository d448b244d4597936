// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

namespace {

// A folder only its owner can write to, and that owner us: a lock there is
// no other user's to take or to fake.
bool privateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.ownerId() == ::geteuid()
        && !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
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
    const QString path = QDir(runtimeFolder).filePath(fileName(display));
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a holder that no longer runs makes it stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        qCInfo(startupLog, "cannot take the lock %s: nothing keeps a second trainer from starting",
               qUtf8Printable(path));
        return;
    }
    m_heldElsewhere = true;
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock->getLockInfo(&pid, &host, &program))
        m_holder = pid;
}

InstanceLock::~InstanceLock() = default;

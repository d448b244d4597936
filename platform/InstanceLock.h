// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QLockFile;

// One trainer a user and display: two on one desktop would fight for the
// foreground for ever. The first start holds a lock file in the user's
// runtime folder (XDG_RUNTIME_DIR, private to the user and emptied at
// logout) for as long as it runs; a lock that a crashed run left behind is
// taken over. Where the runtime folder is missing or not the user's own,
// nothing is locked and nothing stops a second start.
class InstanceLock {
public:
    // Takes the lock for the X display named as in DISPLAY; its screens
    // (":0" and ":0.1") are one display.
    InstanceLock(const QString& display, const QString& runtimeFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Whether a trainer that still runs holds the lock for the display.
    bool heldElsewhere() const { return m_heldElsewhere; }
    // That trainer's process, or 0 when its lock does not tell yet.
    std::int64_t holder() const { return m_holder; }

    // The lock file's name for a display, one per X server.
    static QString fileName(const QString& display);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldElsewhere = false;
    std::int64_t m_holder = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// One trainer a user and display: two on one desktop would fight for the
// foreground for ever. The first start holds a lock file in the user's
// runtime folder (XDG_RUNTIME_DIR, private to the user and emptied at
// logout) for as long as it runs, locked with flock() and naming its
// process. Only a lock that a running trainer holds stops a later start;
// whatever else is found under the lock's name (a lock a crashed run left,
// an empty or garbled file, a folder, a FIFO, a link) is stale and
// replaced, and nothing there is ever opened in a way that can block. Where
// the runtime folder is missing or not the user's own, or a stale lock
// cannot be replaced, nothing is locked and nothing stops a second start.
// The files log (jianwufeihua.startup) says which.
class InstanceLock {
public:
    // Takes the lock for the X display named as in DISPLAY; its screens
    // (":0" and ":0.1") are one display.
    InstanceLock(const QString& display, const QString& runtimeFolder);
    // Gives the lock up: its file goes.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Whether a trainer that still runs holds the lock for the display.
    bool heldElsewhere() const { return m_holder != 0; }
    // That trainer's process, or 0.
    std::int64_t holder() const { return m_holder; }

    // The lock file's name for a display, one per X server.
    static QString fileName(const QString& display);

private:
    enum class Found { gone, stale, live, kept };
    bool create();
    Found look();

    QString m_path;
    int m_descriptor = -1;
    std::int64_t m_holder = 0;
};

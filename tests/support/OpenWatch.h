// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which files of a folder were opened while a test watched it, FIFOs among
// them, for code that must never open them. A reader that blocks opening
// one of the FIFOs is let go at once with an empty read, so that such a
// fault fails the test instead of hanging it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class OpenWatch {
public:
    // Files made in the folder before the watch are not reported as opened.
    explicit OpenWatch(const QString& folder)
        : m_folder(folder)
        , m_notify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_notify >= 0)
            ::inotify_add_watch(m_notify, QFile::encodeName(folder).constData(), IN_OPEN);
        m_thread = std::thread([this] { letReadersGo(); });
    }
    ~OpenWatch()
    {
        m_stop = true;
        m_thread.join();
        if (m_notify >= 0)
            ::close(m_notify);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool valid() const { return m_notify >= 0; }

    // Makes a FIFO of that name in the folder; its path.
    QString makeFifo(const QString& name)
    {
        const QString path = QDir(m_folder).filePath(name);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0) {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_fifos.append(QFile::encodeName(path));
        }
        return path;
    }

    // The names of the folder's files opened since the watch began.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; m_notify >= 0 && (length = ::read(m_notify, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !names.contains(QFile::decodeName(event->name)))
                    names << QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    void letReadersGo()
    {
        while (!m_stop) {
            QList<QByteArray> fifos;
            {
                const std::lock_guard<std::mutex> hold(m_mutex);
                fifos = m_fifos;
            }
            // Opening for writing without blocking succeeds only while a
            // reader has it open; closing it again ends that reader's read.
            for (const QByteArray& fifo : fifos)
                if (const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                    ::close(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QString m_folder;
    int m_notify;
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    QList<QByteArray> m_fifos;
    std::thread m_thread;
};

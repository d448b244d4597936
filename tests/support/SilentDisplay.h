// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An X11 display that takes connections and never answers: a listening
// socket in Linux's abstract namespace, where Xlib looks first for a local
// display ("@/tmp/.X11-unix/X<n>"). It leaves nothing in the file system.

#include <QByteArray>

#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SilentDisplay {
public:
    SilentDisplay()
    {
        // High numbers, which no X server of this machine takes.
        for (int number = 900; number < 1000 && m_socket < 0; ++number) {
            const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(candidate, reinterpret_cast<const sockaddr*>(&address), length) == 0
                && ::listen(candidate, 16) == 0) {
                m_socket = candidate;
                m_display = ":" + QByteArray::number(number);
            } else {
                ::close(candidate);
            }
        }
    }
    ~SilentDisplay()
    {
        for (const int connection : m_taken)
            ::close(connection);
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    // The DISPLAY value that reaches it; empty when no number was free.
    QByteArray display() const { return m_display; }

    // How many connections came so far; each is taken, and still never answered.
    int connectionsTaken()
    {
        if (m_socket >= 0) {
            ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
            for (int connection; (connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                m_taken.push_back(connection);
        }
        return static_cast<int>(m_taken.size());
    }

private:
    int m_socket = -1;
    QByteArray m_display;
    std::vector<int> m_taken;
};

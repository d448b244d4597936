// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QTimer;
class QWidget;

// Tells a screen reader what changes away from the focus, which stays in
// the input box: a new item, a judgement, the reward line, a mark the
// learner set. To assistive technology it is a status bar holding one
// notification, neither of them ever drawn; each time the notification
// shows, the screen reader says its name (Orca speaks a status bar's
// notifications without naming their role). What is announced within a
// moment (a judgement and the next item it brings) is said as one, so that
// no part cuts off the one before.
class Announcer {
public:
    // How long an announcement waits for others to join it.
    static constexpr int gatherMs = 100;

    explicit Announcer(QWidget* window);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void announce(const QString& text);

    // The last announcement said, as the screen reader reads it.
    QString lastSaid() const;

private:
    void say();

    QWidget* m_statusBar;
    QWidget* m_notification;
    QTimer* m_gather;
    QStringList m_waiting;
};

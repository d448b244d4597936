// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EventWait.h"

#include <QEventLoop>
#include <QTimer>

// Nests an event loop that a single-shot timer quits; negative times count as zero.
void QtEventWait::wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds < 0 ? 0 : milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

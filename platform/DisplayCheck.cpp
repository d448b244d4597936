// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayCheck.h"

#include <QByteArray>

#include <X11/Xlib.h>

QString displayProblem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {}; // another platform (offscreen, wayland) answers for itself
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no graphical display: DISPLAY is not set. Start the trainer from a desktop session "
                              "(X11, or Wayland with XWayland).");
    Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return QStringLiteral("cannot open the X11 display %1. Start the trainer from a desktop session.")
            .arg(QString::fromLocal8Bit(display));
    XCloseDisplay(connection);
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayCheck.h"

#include <QByteArray>

#include <future>
#include <memory>
#include <thread>

#include <X11/Xlib.h>

namespace {

constexpr auto x11Platform = "xcb";

// Qt's platforms that draw on no screen at all; tests and tools ask for them.
bool headlessPlatform(const QByteArray& platform)
{
    const qsizetype options = platform.indexOf(':');
    const QByteArray name = options < 0 ? platform : platform.left(options);
    return name == "offscreen" || name == "minimal";
}

// Whether an X server takes a connection on the display and answers a round
// trip within the patience. The connection is tried on a thread of its own,
// left behind if the server never answers: the program then ends at once.
bool displayAnswers(const QByteArray& display, std::chrono::milliseconds patience)
{
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = answered->get_future();
    std::thread([display, answered] {
        Display* connection = XOpenDisplay(display.constData());
        if (connection) {
            XSync(connection, False);
            XCloseDisplay(connection);
        }
        answered->set_value(connection != nullptr);
    }).detach();
    return answer.wait_for(patience) == std::future_status::ready && answer.get();
}

} // namespace

void chooseX11Platform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (headlessPlatform(platform) || (platform.startsWith(x11Platform) && !platform.contains(';')))
        return;
    qputenv("QT_QPA_PLATFORM", x11Platform);
}

QString displayProblem(std::chrono::milliseconds patience)
{
    if (headlessPlatform(qgetenv("QT_QPA_PLATFORM")))
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no graphical display: DISPLAY is not set. Start the trainer from a desktop session "
                              "(X11, or Wayland with XWayland).");
    if (!displayAnswers(display, patience))
        return QStringLiteral("cannot open the X11 display %1. Start the trainer from a desktop session.")
            .arg(QString::fromLocal8Bit(display));
    return {};
}

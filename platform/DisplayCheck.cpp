// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
    // Drawn through shared memory, each repaint of a place drawn before
    // (the clock's labels, every second) first waits until the server has
    // read the last picture: a round trip that wakes the program twice more.
    // The window's repaints are small; sent in the drawing request itself
    // they need no wait, and start-up is no slower. A learner's own setting
    // stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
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

struct DisplayWatch::State {
    // A message as Qt logged it; its context's strings are Qt's own, for
    // the whole run.
    struct Held {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString message;
    };

    std::function<void(const QString&)> onProblem;
    std::chrono::milliseconds patience;
    QtMessageHandler previous = nullptr;
    std::mutex mutex;
    std::condition_variable startedOrDone;
    bool isStarted = false;
    std::vector<Held> held;
    std::thread watchdog;

    // Asks the display itself, now that Qt failed or is slow.
    void checkDisplay() const
    {
        if (const QString problem = displayProblem(patience); !problem.isEmpty())
            onProblem(problem);
    }
    void writeHeld()
    {
        std::vector<Held> messages;
        {
            const std::lock_guard lock(mutex);
            messages.swap(held);
        }
        for (const Held& message : messages)
            previous(message.type,
                     QMessageLogContext(message.file, message.line, message.function, message.category),
                     message.message);
    }
};

namespace {

// The watch that Qt's log goes through, one at a time; Qt's own threads log too.
std::mutex g_watchedMutex;
std::shared_ptr<DisplayWatch::State> g_watched;

std::shared_ptr<DisplayWatch::State> watched()
{
    const std::lock_guard lock(g_watchedMutex);
    return g_watched;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::shared_ptr<DisplayWatch::State> state = watched();
    if (!state)
        return;
    if (type == QtFatalMsg) {
        // Qt gives up (and aborts once this returns): most likely no display.
        state->checkDisplay();
        state->writeHeld();
        state->previous(type, context, message);
        return;
    }
    std::unique_lock lock(state->mutex);
    if (!state->isStarted) {
        state->held.push_back({ type, context.file, context.line, context.function, context.category, message });
        return;
    }
    lock.unlock();
    state->previous(type, context, message);
}

} // namespace

DisplayWatch::DisplayWatch(std::function<void(const QString& problem)> onProblem,
                           std::chrono::milliseconds patience)
{
    if (headlessPlatform(qgetenv("QT_QPA_PLATFORM")) || qEnvironmentVariableIsEmpty("DISPLAY") || watched())
        return;
    m_state = std::make_shared<State>();
    m_state->onProblem = std::move(onProblem);
    m_state->patience = patience;
    {
        const std::lock_guard lock(g_watchedMutex);
        g_watched = m_state;
    }
    m_state->previous = qInstallMessageHandler(holdMessage);
    m_state->watchdog = std::thread([state = m_state] {
        std::unique_lock lock(state->mutex);
        if (state->startedOrDone.wait_for(lock, state->patience, [&] { return state->isStarted; }))
            return;
        lock.unlock();
        state->checkDisplay();
    });
}

DisplayWatch::~DisplayWatch() { started(); }

void DisplayWatch::started()
{
    if (!m_state)
        return;
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->isStarted = true;
    }
    m_state->startedOrDone.notify_all();
    if (m_state->watchdog.joinable())
        m_state->watchdog.join();
    qInstallMessageHandler(m_state->previous);
    m_state->writeHeld();
    {
        const std::lock_guard lock(g_watchedMutex);
        g_watched.reset();
    }
    m_state.reset();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// 键舞飞花: a trainer for typing Chinese.
#include "app/Trainer.h"
#include "app/TrainerApplication.h"
#include "platform/DesktopShell.h"
#include "platform/DisplayCheck.h"
#include "platform/EndSignals.h"
#include "platform/EventWait.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/MonotonicClock.h"
#include "platform/QtMessageBox.h"
#include "platform/RandomDraw.h"
#include "platform/SpeechModule.h"
#include "platform/X11WindowSystem.h"
#include "window/FontWarmUp.h"
#include "window/Fonts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// How long a trainer that holds the lock may take to show its window: it
// may have started a moment before this one.
constexpr int holderWindowWaitMs = 3000;
constexpr int holderWindowPollMs = 50;

// Brings the trainer of that process to the front, as a taskbar would;
// whether it had a window to bring.
bool bringToFront(std::int64_t trainer)
{
    X11WindowSystem windowSystem;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool brought = false;
        for (const WindowSystem::WindowId window : windowSystem.windowsTitled(gbk(MainWindow::caption))) {
            if (windowSystem.windowProcess(window) == trainer) {
                windowSystem.bringToTop(window);
                brought = true;
            }
        }
        if (brought || waited.elapsed() >= holderWindowWaitMs)
            return brought;
        QThread::msleep(holderWindowPollMs);
    }
}

// Tells the learner's terminal why there is no window, and ends the program
// at once: a connection to the display may still be waited for on a thread.
[[noreturn]] void endForNoDisplay(const QString& problem)
{
    std::fprintf(stderr, "jianwufeihua: %s\n", problem.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int, char* argv[])
{
    FontWarmUp fontWarmUp;
    chooseX11Platform();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (const QString problem = displayProblem(); !problem.isEmpty())
            endForNoDisplay(problem);
    }
    // Qt opens the display itself: it is looked at only if Qt fails or hangs.
    DisplayWatch displayWatch(endForNoDisplay);
    TrainerApplication application(argv[0]);
    displayWatch.started();
    // From here on, kill, a logout and Ctrl+C end the trainer as "退出" does,
    // its lock going with it.
    EndSignals endSignals;

    // One trainer a display: a second start hands over to the first.
    std::unique_ptr<InstanceLock> lock;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        lock = std::make_unique<InstanceLock>(qEnvironmentVariable("DISPLAY"),
                                              qEnvironmentVariable("XDG_RUNTIME_DIR"));
        if (lock->heldElsewhere()) {
            if (bringToFront(lock->holder()))
                return 0;
            std::fprintf(stderr,
                         "jianwufeihua: the trainer already runs on this display (process %lld), but its "
                         "window cannot be brought to the front\n",
                         static_cast<long long>(lock->holder()));
            return 1;
        }
    }

    // Every relative path (内容/, help.chm) is the program's own folder.
    QDir::setCurrent(programFolder());
    fontWarmUp.wait();
    Fonts::install();

    X11WindowSystem windowSystem;
    QtMessageBox messageBox;
    QtEventWait wait;
    DesktopShell shell(windowSystem);
    RandomDraw random;
    Trainer trainer(PlatformServices { .windowSystem = windowSystem,
                                       .messageBox = messageBox,
                                       .wait = wait,
                                       .shell = shell,
                                       .random = random,
                                       .clock = systemMonotonicMs,
                                       .makeSpeechEngine = [] { return SpeechModule::makeEngine(); } });
    trainer.onQuit = [] { QApplication::exit(0); };
    endSignals.onEnd = [&trainer] { trainer.quitProgram(); };
    trainer.start();
    application.exec();
    return 0;
}

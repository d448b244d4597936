// SPDX-License-Identifier: GPL-3.0-or-later
// 键舞飞花: a trainer for typing Chinese.
#include "app/Trainer.h"
#include "app/TrainerApplication.h"
#include "platform/DesktopShell.h"
#include "platform/DisplayCheck.h"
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

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Brings the trainer of that process to the front, as a taskbar would.
void bringToFront(std::int64_t trainer)
{
    X11WindowSystem windowSystem;
    for (const WindowSystem::WindowId window : windowSystem.windowsTitled(gbk(MainWindow::caption))) {
        if (windowSystem.windowProcess(window) == trainer)
            windowSystem.bringToTop(window);
    }
}

} // namespace

int main(int, char* argv[])
{
    FontWarmUp fontWarmUp;
    chooseX11Platform();
    if (const QString problem = displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "jianwufeihua: %s\n", problem.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    TrainerApplication application(argv[0]);

    // One trainer a display: a second start hands over to the first.
    std::unique_ptr<InstanceLock> lock;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        lock = std::make_unique<InstanceLock>(qEnvironmentVariable("DISPLAY"),
                                              qEnvironmentVariable("XDG_RUNTIME_DIR"));
        if (lock->heldElsewhere()) {
            if (lock->holder())
                bringToFront(lock->holder());
            return 0;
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
    Trainer trainer(PlatformServices { windowSystem, messageBox, wait, shell, random, systemMonotonicMs,
                                       [] { return SpeechModule::makeEngine(); } });
    trainer.onQuit = [] { QApplication::exit(0); };
    trainer.start();
    application.exec();
    return 0;
}

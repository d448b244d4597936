// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: a bare Qt window of the
// trainer's size with a menu bar of three menus, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace {
constexpr int windowWidth = 523;
constexpr int windowHeight = 375;
constexpr auto windowTitle = "bare window";
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8(windowTitle));
    window.menuBar()
        ->addMenu(QStringLiteral("文件"))
        ->addAction(QStringLiteral("退出"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("选择时间"));
    window.menuBar()->addMenu(QStringLiteral("帮助"));
    window.setFixedSize(windowWidth, windowHeight);
    window.show();
    return application.exec();
}

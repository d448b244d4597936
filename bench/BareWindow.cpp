// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: a bare Qt window of the
// trainer's size with a menu bar of three menus, and nothing else. Built a
// second time with JW_DRAW_CJK, it maps the template's faces as the trainer
// does and draws one line in each face the trainer's first frame draws in
// (宋体, the default GUI font, 黑体): the least any window with the
// template's look pays for its faces.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#ifdef JW_DRAW_CJK
#include "window/Fonts.h"
#endif

namespace {
constexpr int windowWidth = 523;
constexpr int windowHeight = 375;
constexpr auto windowTitle = "bare window";
#ifdef JW_DRAW_CJK
constexpr auto serifLine = "键舞飞花";
constexpr auto guiLine = "提示：在方框中打出相同的字。";
constexpr auto heiLine = "天天练一练，打字又快又准！";

QLabel* line(QWidget* parent, const QFont& font, const char* text, int top)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->move(8, top);
    return label;
}

QFont face(const char* family, int pixels)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}
#endif
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifdef JW_DRAW_CJK
    Fonts::install();
#endif
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8(windowTitle));
    window.menuBar()
        ->addMenu(QStringLiteral("文件"))
        ->addAction(QStringLiteral("退出"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("选择时间"));
    window.menuBar()->addMenu(QStringLiteral("帮助"));
#ifdef JW_DRAW_CJK
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    line(client, face("宋体", 56), serifLine, 20);
    line(client, QApplication::font(), guiLine, 120);
    line(client, face("黑体", 14), heiLine, 160);
#endif
    window.setFixedSize(windowWidth, windowHeight);
    window.show();
    return application.exec();
}

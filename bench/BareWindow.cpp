// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: a bare Qt window of the
// trainer's size with a menu bar of three menus, and nothing else. Built a
// second time with JW_DRAW_CJK, it also draws one line in the serif CJK
// face and one in the sans CJK face that the trainer's template uses: the
// least any window with the template's look pays for its two faces.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {
constexpr int windowWidth = 523;
constexpr int windowHeight = 375;
constexpr auto windowTitle = "bare window";
#ifdef JW_DRAW_CJK
constexpr auto serifFace = "Noto Serif CJK SC";
constexpr auto sansFace = "Noto Sans CJK SC";
constexpr int serifPixels = 56;
constexpr int sansPixels = 12;
constexpr auto serifLine = "键舞飞花";
constexpr auto sansLine = "提示：在方框中打出相同的字。";

QLabel* line(QWidget* parent, const char* face, int pixels, const char* text, int top)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(pixels);
    label->setFont(font);
    label->move(8, top);
    return label;
}
#endif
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
#ifdef JW_DRAW_CJK
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    line(client, serifFace, serifPixels, serifLine, 20);
    line(client, sansFace, sansPixels, sansLine, 120);
#endif
    window.setFixedSize(windowWidth, windowHeight);
    window.show();
    return application.exec();
}

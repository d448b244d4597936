// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for start-up time and memory, one program built three ways:
//   bare_window           a bare Qt window of the trainer's size with a menu
//                         bar of three menus, and nothing else;
//   bare_window_cjk       (JW_DRAW_CJK) the same with the template's faces
//                         mapped as the trainer maps them, drawing one line
//                         in each face the trainer's first frame draws in
//                         (宋体, the default GUI font, 黑体): the least any
//                         window with the template's look pays for its faces;
//   bare_window_captions  (JW_DRAW_CAPTIONS) the same faces drawing every
//                         caption of the trainer's first frame, at its place
//                         and in its face, with plain Qt widgets of the same
//                         kinds (labels, radios, check boxes, buttons, the
//                         focused line edit and the 56 px item), under the
//                         trainer's title: what the same window costs
//                         without the trainer behind it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#if defined(JW_DRAW_CJK) || defined(JW_DRAW_CAPTIONS)
#include "window/Fonts.h"
#endif
#ifdef JW_DRAW_CAPTIONS
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#endif

namespace {
constexpr int windowWidth = 523;
constexpr int windowHeight = 375;
#ifdef JW_DRAW_CAPTIONS
// The trainer's own title: Qt hands it to Xlib, which writes a title its
// locale cannot spell as compound text and reads its CJK tables for that
// (128 KiB of the library at start, for any program with that title).
constexpr auto windowTitle = "键舞飞花";
#else
constexpr auto windowTitle = "bare window";
#endif

#if defined(JW_DRAW_CJK) || defined(JW_DRAW_CAPTIONS)
QFont face(const char* family, int pixels)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}

QLabel* line(QWidget* parent, const QFont& font, const char* text, QRect place)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}
#endif

#ifdef JW_DRAW_CJK
void draw(QWidget* client)
{
    line(client, face("宋体", 56), "键舞飞花", { 8, 20, 240, 86 });
    line(client, QApplication::font(), "提示：在方框中打出相同的字。", { 8, 120, 240, 20 });
    line(client, face("黑体", 14), "天天练一练，打字又快又准！", { 8, 160, 240, 24 });
}
#endif

#ifdef JW_DRAW_CAPTIONS
QLabel* box(QWidget* parent, const QFont& font, const char* text, QRect place, int lineWidth)
{
    auto* label = line(parent, font, text, place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(lineWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Every caption the trainer's first frame shows, at its place.
void draw(QWidget* client)
{
    const QFont gui = QApplication::font();
    line(client, face("黑体", 14), "键舞飞花：天天练一练，打字又快又准！欢迎光临我们的网上商店~",
         { 8, 304, 440, 24 });
    line(client, gui, "提示：在方框中打出相同的字。", { 164, 246, 189, 24 });
    line(client, gui, "请选择字数：", { 38, 285, 78, 17 });
    line(client, gui, "目前无时间限制", { 29, 64, 91, 20 });
    line(client, face("宋体", 56), "圆", { 155, 99, 237, 86 });
    box(client, face("宋体", 20), "计时器", { 10, 13, 129, 34 }, 2);
    line(client, gui, "/分钟", { 460, 17, 34, 16 });
    line(client, gui, "正确速度：", { 341, 17, 60, 18 });
    line(client, gui, "正 确 率：", { 341, 59, 60, 18 });
    line(client, gui, "错误：", { 208, 59, 30, 18 });
    line(client, gui, "正确：", { 208, 17, 31, 18 });
    for (const QRect& place :
         { QRect(412, 15, 42, 18), QRect(412, 59, 63, 18), QRect(246, 59, 52, 18), QRect(246, 15, 52, 18) })
        box(client, gui, "", place, 1);
    (new QCheckBox(QString::fromUtf8("发    音"), client))->setGeometry(416, 112, 72, 20);
    (new QCheckBox(QString::fromUtf8("拼音提示"), client))->setGeometry(416, 148, 75, 21);
    const char* radios[] = { "一个字", "两个字", "三个字", "四个字" };
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(radios[i]), client);
        radio->setGeometry(125 + 83 * i, 283, 63, 22);
        radio->setChecked(i == 0);
    }
    (new QPushButton(QString::fromUtf8("重 开 始"), client))->setGeometry(411, 184, 80, 26);
    (new QPushButton(QString::fromUtf8("换 一 个"), client))->setGeometry(411, 216, 80, 27);
    auto* input = new QLineEdit(client);
    input->setFont(face("宋体", 56));
    input->setGeometry(155, 181, 213, 60);
    input->setFocus();
}
#endif
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#if defined(JW_DRAW_CJK) || defined(JW_DRAW_CAPTIONS)
    Fonts::install();
#endif
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8(windowTitle));
    window.menuBar()
        ->addMenu(QStringLiteral("文件"))
        ->addAction(QStringLiteral("退出"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("选择时间"));
    window.menuBar()->addMenu(QStringLiteral("帮助"));
#if defined(JW_DRAW_CJK) || defined(JW_DRAW_CAPTIONS)
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    draw(client);
#endif
    window.setFixedSize(windowWidth, windowHeight);
    window.show();
    return application.exec();
}

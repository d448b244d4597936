// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace Fonts {

void install()
{
    const QStringList serif = { QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei") };
    const QStringList sans = { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                               QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback") };
    // 黑体's Latin letters are half as wide as its characters, as in the
    // monospaced cut of Noto Sans CJK: the pinyin hint's CHUANG then fits
    // beside the check boxes.
    QStringList hei = sans;
    hei.prepend(QStringLiteral("Noto Sans Mono CJK SC"));
    QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("黑体"), hei);

    // The dialog font of a Chinese Windows desktop has half-width letters,
    // digits and spaces as well, and the template's captions are spaced for
    // them: "正 确 率：" as wide as "正确速度：", "发    音" as "拼音提示".
    // The same cut serves, so the window draws in two faces, not three.
    QFont gui;
    gui.setFamilies(hei);
    gui.setPixelSize(guiFontPixels);
    QApplication::setFont(gui);
}

} // namespace Fonts

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window template names the Windows faces "宋体" and "黑体"; these map to
// the CJK faces a Debian desktop has, and the default GUI font becomes the
// face of 黑体 at the size of a Windows dialog font.
namespace Fonts {

constexpr int guiFontPixels = 12;

void install();

} // namespace Fonts

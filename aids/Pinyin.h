// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <string_view>

// The pinyin of the first character of a text, for the hint beside a single
// character: reading number readingNumber (1 for the first; below 1 counts as
// 1), toneless lower-case ASCII. The empty text when the text does not start
// with a GB2312 Chinese character or the character has no such reading.
Text pinyinOf(std::string_view text, int readingNumber);

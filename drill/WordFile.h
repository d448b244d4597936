// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QString>
#include <string_view>

// Where a word file comes from and what its bytes give the word store.
namespace WordFile {

// The learner's own word file of that name when their folder holds one
// ($XDG_DATA_HOME/jianwufeihua/内容/, normally
// ~/.local/share/jianwufeihua/内容/), else the one in 内容/ beside the program.
QString location(const QString& name);

// The word store's text of a word file: the bytes up to the first zero byte.
// A file in UTF-8, as the learner's editor saves it (valid UTF-8 that starts
// with a byte-order mark or holds a character beyond ASCII), becomes GBK,
// with "?" for a character GBK lacks, and loses its line breaks and spaces,
// so that one word a line and words back to back both work. Anything else
// stays byte for byte as it is.
Text text(std::string_view bytes);

// The word store's text of the word file of that name, from its location.
// The files log names a learner's own file and a conversion from UTF-8.
Text read(const QString& name);

} // namespace WordFile

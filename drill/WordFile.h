// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QString>
#include <cstddef>
#include <limits>
#include <string_view>

class ByteSource;

// Where a word file comes from and what its bytes give the word store.
namespace WordFile {

// Whose file it is: the shipped files are used byte for byte; a learner's
// own list in GBK also loses its line breaks and spaces.
enum class Owner { shipped, learner };

constexpr std::size_t wholeFile = std::numeric_limits<std::size_t>::max();

// The word store's text of a word file, at most storeBytes of it: the
// file is read only as far as that needs. The text ends at the first zero
// byte.
//
// A file in UTF-8, or in UTF-16 (little or big endian) behind its
// byte-order mark, becomes GBK of two bytes a character, so that every item
// stays whole: ASCII letters, digits and signs become their full-width
// forms, each character GBK lacks and each bad sequence the full-width "？";
// line breaks, spaces, format characters (zero-width spaces, byte-order
// marks, direction marks) and variation selectors are dropped, and so is a
// sequence cut short at the very end. A file is UTF-8 when it starts with
// the UTF-8 byte-order mark, or when most of its characters beyond ASCII
// take three or four bytes, as Chinese does; either way with at most one bad
// sequence for every eight good ones. A file in GBK, read as UTF-8, has
// about as many bad sequences as good ones, and most of those of two bytes.
// The first 16 KiB from the first byte beyond ASCII decide.
//
// Anything else is GBK and stays byte for byte, but for a learner's own
// list, which loses its line breaks and spaces (ASCII white space and the
// full-width space): one word a line and words back to back both work.
Text text(ByteSource& file, Owner owner, std::size_t storeBytes = wholeFile);
Text text(std::string_view bytes, Owner owner = Owner::shipped, std::size_t storeBytes = wholeFile);

// The word store's text, at most storeBytes, of the word file of that
// name: the learner's own when their folder holds one that can be read
// ($XDG_DATA_HOME/jianwufeihua/内容/, normally
// ~/.local/share/jianwufeihua/内容/), else the one in 内容/ beside the
// program. The files log names a learner's own file, a conversion, and
// why an own file that is there could not be read.
Text read(const QString& name, std::size_t storeBytes = wholeFile);

} // namespace WordFile

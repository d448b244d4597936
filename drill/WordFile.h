// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QString>
#include <cstddef>
#include <limits>
#include <string_view>

class ByteSource;
class FileReader;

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

// The word store's text of a word file opened at path, at most storeBytes,
// as text() makes it; once the file has been read without failing, the
// files log says what came of it: a conversion with its bad sequences, a
// file cut at maximumFileBytes. Whether it failed, file.failure() tells.
Text read(FileReader& file, const QString& path, Owner owner, std::size_t storeBytes = wholeFile);

} // namespace WordFile

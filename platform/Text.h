// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// All text the drill handles is GBK bytes: items, captions, typed answers,
// the word store. Lengths, positions and comparisons count bytes; one Chinese
// character is two bytes. Conversion to QString happens only where a unit
// meets its Qt widget.
using Text = std::string;

// Whether a byte starts a double-byte GBK character.
constexpr bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
// Whether a byte can end a double-byte GBK character after its lead byte.
// Nothing below 0x40 can, so line breaks and spaces never belong to one.
constexpr bool isTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// GBK bytes as a QString for a widget. Bytes that are not valid GBK (half a
// character cut off by a slice) show as U+FFFD.
QString toQString(std::string_view text);

// A QString as GBK bytes. A character GBK cannot hold becomes "?".
Text toText(const QString& string);

// The two-byte GBK code of a character (lead << 8 | trail), or 0 where GBK
// has no such code: for characters beyond the Basic Multilingual Plane, for
// the few it holds as one byte (ASCII, € and U+F8F5) and for those it lacks.
std::uint16_t doubleByteCode(char32_t character);

// A UTF-8 literal in the source as GBK bytes.
inline Text gbk(const char* utf8) { return toText(QString::fromUtf8(utf8)); }

// Text made of bytes read from a file: it ends at the first zero byte.
Text textOfBytes(std::string_view bytes);

// Length in bytes.
inline int textLength(std::string_view text) { return static_cast<int>(text.size()); }

// The 1-based byte position of the first occurrence of needle, or -1. The
// search is byte-wise, as the drill's space rule expects.
int findText(std::string_view haystack, std::string_view needle);

// Both ends without ASCII spaces and full-width spaces (A1A1), and without a
// lone lead byte left at the very end. Tabs, line breaks and inner spaces
// stay. Walks characters, so a trail byte is never taken for a space.
Text trimText(std::string_view text);

// ASCII a-z to A-Z outside double-byte characters; every other byte unchanged.
Text upperCaseForm(std::string_view text);

// The number a caption holds: full-width digits, signs and letters count as
// ASCII ones and the ideographic space as a space; leading white space is
// skipped, then a sign, digits, a point with digits and an exponent are read
// up to the first other character. No number at all gives 0.
double numberFromText(std::string_view text);

// A whole number in plain decimal.
Text textFromNumber(int number);
// A figure in its shortest form with at most 13 significant digits, without
// trailing zeros or a point when whole; exponent form from 1e13 up and below 1e-4.
Text textFromNumber(double number);

// The whole-number part of a figure: a fraction above 0.999999999999 first
// moves the value to the next whole number away from zero, then it is
// rounded down. Not a number gives 0; infinities and values beyond 32 bits
// are clamped to the 32-bit range.
int integerPart(double value);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// GBK (code page 936) in both directions, as tables. GbkTable.cpp is made
// at build time by tools/make_gbk_table.cpp from Qt's GBK codec (ICU's
// windows-936 mapping, € at 0x80 and the user-defined areas included), so
// the conversions need neither ICU nor its data at run time.
namespace GbkTable {

constexpr unsigned firstLead = 0x81;
constexpr unsigned lastLead = 0xFE;
constexpr unsigned firstTrail = 0x40;
constexpr unsigned lastTrail = 0xFE;
constexpr unsigned notTrail = 0x7F;
constexpr unsigned trailsPerLead = lastTrail - firstTrail + 1;

// The two single bytes above ASCII that stand for a character of their own.
constexpr unsigned char euroByte = 0x80;
constexpr unsigned char lastByte = 0xFF;
constexpr char16_t euroSign = 0x20AC;
constexpr char16_t lastByteCharacter = 0xF8F5;

// The character of every lead and trail pair, at
// [(lead - firstLead) * trailsPerLead + trail - firstTrail]; the slots of
// trail 0x7F, which is no trail, hold U+FFFD.
extern const char16_t decoding[(lastLead - firstLead + 1) * trailsPerLead];

// The GBK code of every character of the Basic Multilingual Plane above
// ASCII: a single byte below 0x100, lead << 8 | trail above; 0 where GBK
// has no such character. GBK holds no character beyond that plane. The
// codes come in blocks of 256 characters, and fewer than half the blocks
// hold any: encodingBlock[c >> 8] is where c's block lies in
// encodingBlocks, and block 0 holds no character at all.
constexpr unsigned charactersPerBlock = 0x100;
extern const std::uint8_t encodingBlock[0x10000 / charactersPerBlock];
extern const std::uint16_t encodingBlocks[][charactersPerBlock];

inline std::uint16_t encoding(char16_t c)
{
    return encodingBlocks[encodingBlock[c / charactersPerBlock]][c % charactersPerBlock];
}

} // namespace GbkTable

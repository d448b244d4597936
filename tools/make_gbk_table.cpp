// SPDX-License-Identifier: GPL-3.0-or-later
// make-gbk-table: writes the GBK tables of platform/GbkTable.h as C++ to the
// file named on the command line, from Qt's GBK codec (ICU's windows-936):
// the character of every lead and trail pair, and the code of every
// character in blocks of 256, those that hold none left out. Fails when the
// codec does something the tables cannot hold: a pair that is not one
// character, a code that does not decode back to its character, or a
// character beyond the Basic Multilingual Plane.
#include "platform/GbkTable.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr auto codecName = "GBK";
constexpr int numbersPerLine = 16;
constexpr char32_t lastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

QByteArray decodingTable(QStringDecoder& decoder)
{
    QByteArray out = "const char16_t decoding[] = {\n";
    int column = 0;
    for (unsigned lead = GbkTable::firstLead; lead <= GbkTable::lastLead; ++lead) {
        for (unsigned trail = GbkTable::firstTrail; trail <= GbkTable::lastTrail; ++trail) {
            char16_t character = 0xFFFD;
            if (trail != GbkTable::notTrail) {
                const char pair[2] = { static_cast<char>(lead), static_cast<char>(trail) };
                decoder.resetState();
                const QString decoded = decoder.decode(QByteArrayView(pair, 2));
                if (decoded.size() != 1 || decoded[0].unicode() == 0xFFFD) {
                    std::fprintf(stderr, "make-gbk-table: %02X%02X is not one character\n", lead, trail);
                    return {};
                }
                character = decoded[0].unicode();
            }
            out += QByteArray::number(unsigned(character));
            out += ++column % numbersPerLine ? "," : ",\n";
        }
    }
    return out + "};\n";
}

QByteArray encodingTable(QStringEncoder& encoder, QStringDecoder& decoder)
{
    std::vector<std::uint16_t> codes(0x10000, 0);
    for (char32_t c = 0; c <= lastCodePoint; ++c) {
        if (c < 0x80 || isSurrogate(c))
            continue;
        encoder.resetState();
        const QByteArray bytes = encoder.encode(QString::fromUcs4(&c, 1));
        // The codec writes "?" or nothing for a character it does not hold.
        if (bytes.isEmpty() || bytes == "?")
            continue;
        decoder.resetState();
        const QString back = decoder.decode(bytes);
        if (bytes.size() > 2 || back != QString::fromUcs4(&c, 1) || c > 0xFFFF) {
            std::fprintf(stderr, "make-gbk-table: U+%04X has no code the table can hold\n", unsigned(c));
            return {};
        }
        codes[c] = bytes.size() == 1 ? std::uint8_t(bytes[0])
                                     : std::uint16_t(std::uint8_t(bytes[0]) << 8 | std::uint8_t(bytes[1]));
    }

    // Block 0 is the empty one; every block that holds a character follows.
    constexpr unsigned perBlock = GbkTable::charactersPerBlock;
    QByteArray index = "const std::uint8_t encodingBlock[] = {\n";
    QByteArray blocks = "const std::uint16_t encodingBlocks[][charactersPerBlock] = {\n{},\n";
    unsigned held = 0;
    for (unsigned block = 0; block < 0x10000 / perBlock; ++block) {
        const auto first = codes.begin() + block * perBlock;
        const bool empty = std::all_of(first, first + perBlock, [](std::uint16_t code) { return code == 0; });
        if (!empty) {
            ++held;
            blocks += "{";
            for (unsigned i = 0; i < perBlock; ++i) {
                blocks += QByteArray::number(first[i]);
                blocks += (i + 1) % numbersPerLine ? "," : ",\n";
            }
            blocks += "},\n";
        }
        index += QByteArray::number(empty ? 0 : held);
        index += (block + 1) % numbersPerLine ? "," : ",\n";
    }
    if (held >= 0x100) {
        std::fprintf(stderr, "make-gbk-table: %u blocks of codes, more than the index can tell\n", held);
        return {};
    }
    return index + "};\n" + blocks + "};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-gbk-table OUTPUT.cpp\n");
        return 2;
    }
    QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid()) {
        std::fprintf(stderr, "make-gbk-table: Qt has no GBK codec\n");
        return 1;
    }
    const QByteArray decoding = decodingTable(decoder);
    const QByteArray encoding = encodingTable(encoder, decoder);
    if (decoding.isEmpty() || encoding.isEmpty())
        return 1;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    out.write("// Made by tools/make_gbk_table.cpp from Qt's GBK codec; not to be edited.\n"
              "#include \"platform/GbkTable.h\"\n\n"
              "namespace GbkTable {\n");
    out.write(decoding);
    out.write(encoding);
    out.write("} // namespace GbkTable\n");
    return out.error() == QFile::NoError ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// make-gbk-table: writes the GBK tables of platform/GbkTable.h as C++ to the
// file named on the command line, from Qt's GBK codec (ICU's windows-936):
// the character of every lead and trail pair, and the code of every
// character. Fails when the codec does something the tables cannot hold:
// a pair that is not one character, a code that does not decode back to its
// character, or a character beyond the Basic Multilingual Plane.
#include "platform/GbkTable.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>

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
    QByteArray out = "const std::uint16_t encoding[] = {\n";
    for (char32_t c = 0; c <= lastCodePoint; ++c) {
        std::uint16_t code = 0;
        if (c >= 0x80 && !isSurrogate(c)) {
            encoder.resetState();
            const QByteArray bytes = encoder.encode(QString::fromUcs4(&c, 1));
            // The codec writes "?" or nothing for a character it does not hold.
            const bool held = !bytes.isEmpty() && bytes != "?";
            if (held) {
                decoder.resetState();
                const QString back = decoder.decode(bytes);
                if (bytes.size() > 2 || back != QString::fromUcs4(&c, 1) || c > 0xFFFF) {
                    std::fprintf(stderr, "make-gbk-table: U+%04X has no code the table can hold\n", unsigned(c));
                    return {};
                }
                code = bytes.size() == 1 ? std::uint8_t(bytes[0])
                                         : std::uint16_t(std::uint8_t(bytes[0]) << 8 | std::uint8_t(bytes[1]));
            }
        }
        if (c <= 0xFFFF) {
            out += QByteArray::number(code);
            out += (c + 1) % numbersPerLine ? "," : ",\n";
        }
    }
    return out + "};\n";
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

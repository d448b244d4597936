// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/WordFile.h"

#include "platform/Files.h"

#include <QFileInfo>

namespace {

constexpr auto installedFolder = "内容/";
constexpr auto ownFolder = "/jianwufeihua/内容/";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, no sequence cut short.
bool isUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int trail = 0;
        unsigned char low = 0x80; // the bounds of the byte after the lead
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= trail || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= trail; ++i)
            if (!isContinuation(p[i]))
                return false;
        p += trail + 1;
    }
    return true;
}

bool isAscii(std::string_view bytes)
{
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    return true;
}

} // namespace

QString WordFile::location(const QString& name)
{
    const QString own = learnerDataFolder() + QString::fromUtf8(ownFolder) + name;
    return QFileInfo::exists(own) ? own : QString::fromUtf8(installedFolder) + name;
}

Text WordFile::text(std::string_view bytes)
{
    const Text stored = textOfBytes(bytes);
    std::string_view utf8 = stored;
    const bool marked = utf8.substr(0, byteOrderMark.size()) == byteOrderMark;
    if (!isUtf8(utf8) || (!marked && isAscii(utf8)))
        return stored;
    if (marked)
        utf8.remove_prefix(byteOrderMark.size());
    QString words = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    words.removeIf([](QChar c) { return c.isSpace(); });
    return toText(words);
}

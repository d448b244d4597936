// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/WordFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <QFileInfo>

#include <optional>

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

// The GBK text of a word file saved in UTF-8, or nothing when it is not one.
std::optional<Text> fromUtf8(std::string_view stored)
{
    const bool marked = stored.substr(0, byteOrderMark.size()) == byteOrderMark;
    if (!isUtf8(stored) || (!marked && isAscii(stored)))
        return std::nullopt;
    if (marked)
        stored.remove_prefix(byteOrderMark.size());
    QString words = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    words.removeIf([](QChar c) { return c.isSpace(); });
    return toText(words);
}

} // namespace

QString WordFile::location(const QString& name)
{
    const QString own = learnerDataFolder() + QString::fromUtf8(ownFolder) + name;
    return QFileInfo::exists(own) ? own : QString::fromUtf8(installedFolder) + name;
}

Text WordFile::text(std::string_view bytes)
{
    Text stored = textOfBytes(bytes);
    std::optional<Text> converted = fromUtf8(stored);
    if (!converted)
        return stored;
    return std::move(*converted);
}

Text WordFile::read(const QString& name)
{
    const QString path = location(name);
    if (!path.startsWith(QString::fromUtf8(installedFolder)))
        qCInfo(filesLog, "%s: the learner's own word file", qUtf8Printable(path));
    Text stored = textOfBytes(readWholeFile(path));
    std::optional<Text> converted = fromUtf8(stored);
    if (!converted)
        return stored;
    qCInfo(filesLog, "%s: UTF-8, converted to GBK", qUtf8Printable(path));
    return std::move(*converted);
}

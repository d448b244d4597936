// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text in Qt Test: a column type of test tables, and printed readably when a
// comparison fails, as what it reads (the GBK bytes decoded) and as its
// bytes, since two texts can read alike and differ in a byte:
//     Actual   (w.显示预设时间透明标签.caption()): "无时间限制" [CE DE CA B1 BC E4 CF DE D6 C6]
//     Expected (caption)                      : "限时 5 分钟" [CF DE CA B1 20 35 20 B7 D6 D6 D3]
// Include it before the first QCOMPARE of two Texts.

#include "platform/Text.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

namespace QTest {

template <> inline char* toString(const std::string& text)
{
    // A word store runs to megabytes: its first bytes are enough to tell.
    constexpr qsizetype shownBytes = 48;
    QString reading;
    for (const QChar c : toQString(text)) {
        if (c == u'"' || c == u'\\')
            reading += u'\\' + QString(c);
        else if (c == u'\n')
            reading += QStringLiteral("\\n");
        else if (c == u'\r')
            reading += QStringLiteral("\\r");
        else if (c == u'\t')
            reading += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            reading += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            reading += c;
    }
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    QByteArray shown = '"' + reading.toUtf8() + "\" [" + bytes.left(shownBytes).toHex(' ').toUpper();
    if (bytes.size() > shownBytes)
        shown += " … " + QByteArray::number(bytes.size()) + " bytes";
    shown += ']';
    return qstrdup(shown.constData());
}

} // namespace QTest

// A text as an editor saves it in UTF-16 ("Unicode"): its byte-order mark,
// then every code unit, little or big end first.
inline std::string utf16File(const QString& text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const QChar c : text) {
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        const auto high = static_cast<char>(c.unicode() >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

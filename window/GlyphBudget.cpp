// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/GlyphBudget.h"

#include <QByteArray>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QStringView>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <utility>

namespace {

void put16(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xFFFF));
}

void putAll16(QByteArray& out, std::initializer_list<quint16> values)
{
    for (const quint16 value : values)
        put16(out, value);
}

QByteArray utf16BigEndian(QStringView text)
{
    QByteArray out;
    for (const QChar c : text)
        put16(out, c.unicode());
    return out;
}

// The smallest TrueType face Qt and fontconfig take as an application font:
// one empty glyph, no character mapped to it, a family name of its own.
// Adding it and taking it away again is the one public way to have Qt drop
// its font caches; it is never drawn.
QByteArray emptyFace()
{
    constexpr quint16 unitsPerEm = 1000;
    constexpr quint16 ascent = 800;
    constexpr quint16 descent = quint16(-200);
    constexpr quint16 advance = 500;

    QByteArray cmap; // one Windows Unicode table of format 4 with only its closing segment
    putAll16(cmap, { 0, 1, 3, 1 });
    put32(cmap, 12);
    putAll16(cmap, { 4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0 });

    QByteArray head;
    put32(head, 0x00010000); // version
    put32(head, 0x00010000); // revision
    put32(head, 0); // checksum adjustment
    put32(head, 0x5F0F3CF5); // magic number
    putAll16(head, { 0x000B, unitsPerEm });
    for (int i = 0; i < 4; ++i)
        put32(head, 0); // created, modified
    putAll16(head, { 0, 0, 0, 0 }); // bounding box
    putAll16(head, { 0, 8, 2, 0, 0 }); // style, smallest size, direction, short offsets, glyph format

    QByteArray hhea;
    put32(hhea, 0x00010000);
    putAll16(hhea, { ascent, descent, 0, advance, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1 });

    QByteArray hmtx;
    putAll16(hmtx, { advance, 0 });

    QByteArray loca;
    putAll16(loca, { 0, 0 }); // the one glyph is empty

    QByteArray maxp;
    put32(maxp, 0x00010000);
    putAll16(maxp, { 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0 });

    const QByteArray family = utf16BigEndian(u"JianwuGlyphRelease");
    const QByteArray style = utf16BigEndian(u"Regular");
    QByteArray name;
    putAll16(name, { 0, 2, 6 + 2 * 12 });
    putAll16(name, { 3, 1, 0x409, 1, quint16(family.size()), 0 });
    putAll16(name, { 3, 1, 0x409, 2, quint16(style.size()), quint16(family.size()) });
    name += family + style;

    QByteArray post;
    put32(post, 0x00030000);
    put32(post, 0);
    putAll16(post, { quint16(-100), 50 });
    for (int i = 0; i < 5; ++i)
        put32(post, 0);

    const std::array<std::pair<const char*, QByteArray>, 9> tables { {
        { "cmap", cmap },
        { "glyf", QByteArray(4, '\0') },
        { "head", head },
        { "hhea", hhea },
        { "hmtx", hmtx },
        { "loca", loca },
        { "maxp", maxp },
        { "name", name },
        { "post", post },
    } };
    QByteArray face;
    put32(face, 0x00010000);
    putAll16(face, { quint16(tables.size()), 8 * 16, 3, quint16(tables.size() * 16 - 8 * 16) });
    QByteArray body;
    const auto bodyStart = quint32(12 + 16 * tables.size());
    for (const auto& [tag, data] : tables) {
        QByteArray padded = data;
        padded.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
        quint32 sum = 0;
        for (qsizetype at = 0; at < padded.size(); at += 4)
            sum += qFromBigEndian<quint32>(padded.constData() + at);
        face.append(tag, 4);
        put32(face, sum);
        put32(face, bodyStart + quint32(body.size()));
        put32(face, quint32(data.size()));
        body += padded;
    }
    return face + body;
}

} // namespace

GlyphBudget::GlyphBudget(int limit, QObject* parent)
    : QObject(parent)
    , m_limit(limit)
{
}

void GlyphBudget::watch(QWidget* widget, ShownText shown)
{
    m_watched.push_back({ widget, std::move(shown) });
    widget->installEventFilter(this);
}

bool GlyphBudget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        const auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                        [watched](const Watched& w) { return w.widget == watched; });
        if (found != m_watched.end())
            note(found->shown());
    }
    return false;
}

void GlyphBudget::note(const QString& text)
{
    for (const char32_t character : text.toUcs4())
        m_held.insert(character);
    if (charactersHeld() <= m_limit || m_releasePending)
        return;
    // Not inside the paint: the glyphs it is drawing are let go right after.
    m_releasePending = true;
    QTimer::singleShot(0, this, [this] { release(); });
}

void GlyphBudget::release()
{
    m_releasePending = false;
    if (!releaseFontCaches())
        return;
    m_held.clear();
    // A widget's font would keep the engines it found after a release for
    // good (Qt no longer tracks them after that): each watched widget is
    // given its font anew, which finds its engines afresh.
    for (const Watched& watched : m_watched) {
        const QFont font = watched.widget->font();
        QFont other = font;
        other.setKerning(!font.kerning());
        watched.widget->setFont(other); // a font equal to its own would be skipped
        watched.widget->setFont(font);
    }
}

bool GlyphBudget::releaseFontCaches()
{
    static const QByteArray face = emptyFace();
    const int added = QFontDatabase::addApplicationFontFromData(face);
    return added >= 0 && QFontDatabase::removeApplicationFont(added);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// Qt keeps every glyph it renders for as long as its face stays open, and
// the item's large face would end a long drill holding a bitmap for every
// character of the word file. The budget counts the distinct characters the
// watched widgets paint; past its limit it has Qt let go of its font caches
// after the paint, and whatever is on the screen is rendered afresh at its
// next paint, pixel for pixel as before.
class GlyphBudget : public QObject {
public:
    using ShownText = std::function<QString()>;

    explicit GlyphBudget(int limit, QObject* parent = nullptr);

    // `shown` tells what the widget is about to draw in the large face.
    void watch(QWidget* widget, ShownText shown);

    // Distinct characters painted since Qt last let go of its caches.
    int charactersHeld() const { return static_cast<int>(m_held.size()); }
    int limit() const { return m_limit; }

    // Lets go of the glyphs now, as past the limit.
    void releaseNow() { release(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void note(const QString& text);
    void release();
    static bool releaseFontCaches();

    struct Watched {
        QWidget* widget;
        ShownText shown;
    };
    int m_limit;
    std::vector<Watched> m_watched;
    QSet<char32_t> m_held;
    bool m_releasePending = false;
};

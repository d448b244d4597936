// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The contents of a help file, read from its contents (.hhc) page: a list
// of topics in reading order, each with its depth in the outline.
class ChmContents {
public:
    struct Topic {
        QString name;
        // The page it opens, as written in the contents page ("length.html");
        // empty for a heading without a page of its own.
        QString page;
        // 0 for the outermost level.
        int depth = 0;

        bool operator==(const Topic&) const = default;
    };

    // The topics of a contents page's text. Unknown markup is skipped; a
    // topic without a name is left out.
    static QList<Topic> parse(const QString& contentsPage);
};

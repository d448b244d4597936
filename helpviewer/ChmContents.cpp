// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/ChmContents.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Entities that turn up in the attribute values of contents pages.
QString withoutEntities(QString value)
{
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time into "<".
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

} // namespace

// Goes over the page once, in order: list tags only move the level, and each topic takes the level
// reached at that point.
QList<ChmContents::Topic> ChmContents::parse(const QString& contentsPage)
{
    // The outline is nested <ul> lists; each topic is an <object> of type
    // "text/sitemap" whose <param> elements give its name and page.
    static const QRegularExpression token(
        QStringLiteral(R"re(<(/?)ul\b[^>]*>|<object\b([^>]*)>(.*?)</object\s*>)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sitemap(QStringLiteral(R"re(type\s*=\s*["']?text/sitemap)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Matches only a name directly followed by its value, both in double quotes.
    static const QRegularExpression param(
        QStringLiteral(R"re(<param\s+name\s*=\s*"([^"]*)"\s+value\s*=\s*"([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);

    QList<Topic> topics;
    int level = 0;
    for (auto it = token.globalMatch(contentsPage); it.hasNext();) {
        const auto match = it.next();
        // Group 2 takes part only in the <object> branch, where it may be empty but has a start;
        // -1 therefore means a list tag.
        if (match.capturedStart(2) < 0) {
            level += match.captured(1).isEmpty() ? 1 : -1;
            // A surplus </ul> stops at 0, so that the lists after it still count up from the
            // outermost level.
            level = std::max(level, 0);
            continue;
        }
        if (!sitemap.match(match.captured(2)).hasMatch())
            continue;
        Topic topic;
        // Inside the first <ul> the level is 1 and the depth 0, one list further in 2 and 1; a
        // topic before any list also gets 0.
        topic.depth = std::max(level - 1, 0);
        // The first value that is not empty wins, for the name and the page alike; later ones are
        // passed over.
        for (auto params = param.globalMatch(match.captured(3)); params.hasNext();) {
            const auto entry = params.next();
            const QString key = entry.captured(1).toLower();
            if (key == QLatin1String("name") && topic.name.isEmpty())
                topic.name = withoutEntities(entry.captured(2));
            else if (key == QLatin1String("local") && topic.page.isEmpty())
                topic.page = withoutEntities(entry.captured(2));
        }
        if (!topic.name.isEmpty())
            topics.append(topic);
    }
    return topics;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/ChmLink.h"

#include <QDir>

namespace {

constexpr auto viewerScheme = "ms-its";
// Schemes under which other help files name their own pages.
constexpr const char* insideSchemes[] = { "ms-its", "its", "mk" };
// What separates a help file's name from the path inside it.
constexpr auto fileSeparator = "::";

} // namespace

QUrl ChmLink::urlOf(const QString& pathInside)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(viewerScheme));
    url.setPath(pathInside.startsWith(u'/') ? pathInside : u'/' + pathInside);
    return url;
}

std::optional<QString> ChmLink::pathInside(const QUrl& url)
{
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    bool inside = scheme.isEmpty();
    for (const char* known : insideSchemes)
        inside = inside || scheme == QLatin1String(known);
    if (!inside)
        return std::nullopt;
    QString path = url.path(QUrl::FullyDecoded);
    if (const auto separator = path.indexOf(QLatin1String(fileSeparator)); separator >= 0)
        path = path.mid(separator + 2);
    if (path.isEmpty())
        return std::nullopt;
    path = QDir::cleanPath(u'/' + path);
    // cleanPath keeps a ".." that climbs above the root; nothing lies there.
    while (path.startsWith(QLatin1String("/..")))
        path = path.mid(3).isEmpty() ? QStringLiteral("/") : path.mid(3);
    if (path == QLatin1String("/"))
        return std::nullopt;
    return path;
}

bool ChmLink::leadsOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("ftp");
}

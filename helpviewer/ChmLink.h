// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where a link in a help page leads. Pages of the help file are addressed
// as "ms-its:/path.html" inside the viewer; a link may also name them
// relatively ("figures.html"), from the root ("/figures.html") or in the
// long forms of other help files ("ms-its:help.chm::/figures.html",
// "mk:@MSITStore:help.chm::/figures.html"). Web and mail links lead out.
class ChmLink {
public:
    // The viewer's address of a path inside the help file.
    static QUrl urlOf(const QString& pathInside);
    // The path inside the help file that url names, cleaned of "." and "..",
    // with a leading "/" and without its fragment; nothing for a link that
    // leads outside the file.
    static std::optional<QString> pathInside(const QUrl& url);
    // Whether url is for the desktop's browser or mail program.
    static bool leadsOutside(const QUrl& url);
};

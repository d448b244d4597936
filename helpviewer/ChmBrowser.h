// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextBrowser>
#include <QUrl>

class ChmFile;

// Shows the pages of a help file. Pages, style sheets and pictures come out
// of the file itself; a link to a page of the file is followed here, a web
// or mail link goes to the desktop's own program.
class ChmBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ChmBrowser(const ChmFile& file, QWidget* parent = nullptr);

    // Shows the page at a path inside the help file ("/index.html").
    void showPage(const QString& pathInside);

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void followLink(const QUrl& link);
    QString pageText(const QByteArray& bytes) const;

    const ChmFile& m_file;
    // The page being shown, against which a page's own relative links and
    // pictures are found.
    QUrl m_page;
};

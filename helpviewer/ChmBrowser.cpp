// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/ChmBrowser.h"

#include "helpviewer/ChmFile.h"
#include "helpviewer/ChmLink.h"
#include "helpviewer/PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// How far into a page its <meta> charset is looked for.
constexpr qsizetype charsetSearchBytes = 1024;

} // namespace

ChmBrowser::ChmBrowser(const ChmFile& file, QWidget* parent)
    : QTextBrowser(parent)
    , m_file(file)
{
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new PictureHandler(this));
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ChmBrowser::followLink);
}

void ChmBrowser::showPage(const QString& pathInside)
{
    setSource(ChmLink::urlOf(pathInside), QTextDocument::HtmlResource);
}

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    m_page = name;
    QTextBrowser::doSetSource(name, type);
}

void ChmBrowser::followLink(const QUrl& link)
{
    if (ChmLink::leadsOutside(link)) {
        QDesktopServices::openUrl(link);
        return;
    }
    const auto path = ChmLink::pathInside(link);
    if (!path)
        return;
    QUrl target = ChmLink::urlOf(*path);
    target.setFragment(link.fragment());
    setSource(target, QTextDocument::HtmlResource);
}

QVariant ChmBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl url = name.isRelative() && m_page.isValid() ? m_page.resolved(name) : name;
    const auto path = ChmLink::pathInside(url);
    const auto bytes = path ? m_file.read(*path) : std::nullopt;
    if (!bytes)
        qCInfo(chmLog, "%s is not in the help file: shown as empty", qUtf8Printable(url.toString()));
    // Whatever the help file does not hold is an empty resource, never none:
    // for none, Qt would look the name up on the local disk itself.
    switch (type) {
    case QTextDocument::HtmlResource:
        if (!bytes)
            return QStringLiteral("<p>帮助文件里没有这一页：%1</p>").arg(url.toString().toHtmlEscaped());
        return pageText(*bytes);
    case QTextDocument::StyleSheetResource:
        return bytes ? m_file.decode(*bytes) : QString();
    case QTextDocument::ImageResource: {
        // The pixmap the page's pictures are drawn from, null for bytes that
        // are no picture.
        QPixmap picture;
        if (bytes)
            picture.loadFromData(*bytes);
        return picture;
    }
    default:
        return bytes ? *bytes : QByteArray();
    }
}

// A page as text: in the charset its <meta> names, else in the code page of
// the help file's language.
QString ChmBrowser::pageText(const QByteArray& bytes) const
{
    static const QRegularExpression charset(QStringLiteral(R"re(charset\s*=\s*["']?([A-Za-z0-9_.:-]+))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(bytes.left(charsetSearchBytes)));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return m_file.decode(bytes);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/PictureHandler.h"

#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

namespace {

// Looks the picture up under its name in the document. A resource that does not convert to a
// pixmap gives a null one, which both callers handle.
QPixmap pixmapOf(QTextDocument* document, const QTextImageFormat& picture)
{
    return qvariant_cast<QPixmap>(document->resource(QTextDocument::ImageResource, QUrl(picture.name())));
}

} // namespace

QSizeF PictureHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QTextImageFormat picture = format.toImageFormat();
    const bool hasWidth = picture.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = picture.hasProperty(QTextFormat::ImageHeight);
    // With both sides given, the picture need not be loaded to lay out the page.
    if (hasWidth && hasHeight)
        return QSizeF(picture.width(), picture.height());
    const QSizeF natural = pixmapOf(document, picture).deviceIndependentSize();
    // Also guards the divisions below against a zero side. A side the page gives still takes up
    // its space.
    if (natural.isEmpty())
        return QSizeF(hasWidth ? picture.width() : 0, hasHeight ? picture.height() : 0);
    // One side given: the other keeps the picture's proportions.
    if (hasWidth)
        return QSizeF(picture.width(), picture.width() * natural.height() / natural.width());
    // A picture of 200 by 100 given a height of 50 becomes 50 * 200 / 100 = 100 wide.
    if (hasHeight)
        return QSizeF(picture.height() * natural.width() / natural.height(), picture.height());
    return natural;
}

void PictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                const QTextFormat& format)
{
    const QPixmap picture = pixmapOf(document, format.toImageFormat());
    // The whole picture is scaled into rect; a missing one leaves its place blank.
    if (!picture.isNull())
        painter->drawPixmap(rect, picture, QRectF(picture.rect()));
}

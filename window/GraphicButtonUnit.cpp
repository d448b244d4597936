// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/GraphicButtonUnit.h"

#include "window/ClickActions.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// Paints a button as a white rectangle with its picture on top, so transparent pixels and whatever
// the picture leaves uncovered show white. The unit creates this button, names it for assistive
// technology and passes it to ClickActions.
class PictureButton : public QAbstractButton {
public:
    PictureButton(QWidget* parent, const QPixmap& picture)
        : QAbstractButton(parent)
        , m_picture(picture)
    {
        // A click on the picture leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setClipRect(rect());
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

GraphicButtonUnit::GraphicButtonUnit(QWidget* parent, const QString& accessibleName, const QPixmap& picture)
    : Unit(new PictureButton(parent, picture))
{
    widget()->setAccessibleName(accessibleName);
    ClickActions::takeActionsAsClicks(static_cast<QAbstractButton*>(widget()));
}

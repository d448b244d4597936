// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CaretRest.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Stops the caret blinking after restAfter milliseconds without input to the box. The event filter
// restarts a single-shot timer on input, and the timeout calls rest(), which saves the flash time
// that wake() puts back. That setting belongs to the whole application, so a resting caret also
// stills the carets of other text boxes.
CaretRest::CaretRest(QWidget& box, int restAfter)
    : m_box(box)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(restAfter);
    connect(&m_timer, &QTimer::timeout, this, [this] { rest(); });
    m_box.installEventFilter(this);
    m_timer.start();
}

CaretRest::~CaretRest()
{
    m_box.removeEventFilter(this);
    wake();
}

bool CaretRest::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        wake();
        m_timer.start();
        break;
    default:
        break;
    }
    // Only watched, not consumed: the box still gets the event.
    return false;
}

void CaretRest::rest()
{
    if (m_resting)
        return;
    m_flashTime = QApplication::cursorFlashTime();
    if (m_flashTime <= 0)
        return; // the desktop lets it rest always
    m_resting = true;
    // A flash time of 0 keeps the caret shown without a timer.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    QApplication::setCursorFlashTime(m_flashTime);
}

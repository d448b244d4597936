// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Announcer.h"

#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

namespace {

// The pause between the parts of one announcement.
constexpr auto partSeparator = u"，";

} // namespace

Announcer::Announcer(QWidget* window)
    : m_statusBar(new QWidget(window))
    , m_notification(new QWidget(m_statusBar))
    , m_gather(new QTimer(m_statusBar))
{
    // Their faces in Qt's cache; they go with the widgets.
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(m_statusBar, QAccessible::StatusBar));
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(m_notification, QAccessible::Notification));
    // Hidden: nothing of it is drawn or takes a click.
    m_statusBar->hide();
    m_gather->setSingleShot(true);
    m_gather->setInterval(gatherMs);
    QObject::connect(m_gather, &QTimer::timeout, m_statusBar, [this] { say(); });
}

// The widgets go with the window.
Announcer::~Announcer() = default;

void Announcer::announce(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    m_waiting << text;
    if (!m_gather->isActive())
        m_gather->start();
}

void Announcer::say()
{
    // Named first (Qt tells the change), shown then: the screen reader reads the new name.
    m_notification->setAccessibleName(m_waiting.join(partSeparator));
    m_waiting.clear();
    QAccessibleEvent shown(m_notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString Announcer::lastSaid() const { return m_notification->accessibleName(); }

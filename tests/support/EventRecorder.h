// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Records the events of one type that reach the objects it watches, each as
// what `take` makes of it at that moment (the object, a position, the
// window's size); an event `take` gives nothing for is left out. It only
// looks: every event goes on to its object.
template <typename Value> class EventRecorder : public QObject {
public:
    using Take = std::function<std::optional<Value>(QObject* watched, QEvent* event)>;

    EventRecorder(QEvent::Type type, Take take)
        : m_type(type)
        , m_take(std::move(take))
    {
    }

    // Watches `object`; watching qApp sees the events of every object.
    void watch(QObject* object) { object->installEventFilter(this); }

    std::vector<Value> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            if (std::optional<Value> value = m_take(watched, event))
                seen.push_back(std::move(*value));
        return false;
    }

private:
    QEvent::Type m_type;
    Take m_take;
};

// Where a mouse event happened, in screen pixels.
inline std::optional<QPoint> screenPosition(QObject*, QEvent* event)
{
    return static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
}

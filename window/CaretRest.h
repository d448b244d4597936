// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Lets the input box's caret stop blinking, and stay shown, once the learner
// has typed nothing for a while, as desktops do; the next key, input-method
// text, click or return of the focus sets it blinking again. A resting caret
// costs no repaint while the trainer waits.
class CaretRest : public QObject {
public:
    static constexpr int restAfterMs = 10000;

    explicit CaretRest(QWidget& box, int restAfter = restAfterMs);
    // The caret blinks again, as the desktop has it.
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    bool resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QWidget& m_box;
    QTimer m_timer;
    // The desktop's blink period, taken when resting begins.
    int m_flashTime = 0;
    bool m_resting = false;
};

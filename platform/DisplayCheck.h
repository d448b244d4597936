// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The keeper and the help watch work through X11 only, so the trainer asks
// Qt for its X11 platform whatever QT_QPA_PLATFORM names (wayland, for one:
// on a Wayland desktop XWayland serves). Qt's headless platforms, offscreen
// and minimal, are left as asked. It draws without shared memory, so that a
// repaint never waits for the server. Call before Qt starts.
void chooseX11Platform();

// Why the trainer cannot open its window here, in words for the learner's
// terminal, or empty when a display is there to use. Asked before Qt
// starts, which would otherwise abort without a display, or hang on one
// that takes the connection and never answers: a display gets that long to
// answer. After a problem the program must end at once (std::_Exit), as
// the connection may still be waited for on a thread of its own.
QString displayProblem(std::chrono::milliseconds patience = std::chrono::seconds(5));

// Keeps watch while Qt opens the X display, in place of a check before it:
// a display that answers costs the start no connection of its own. Made
// before the application object and told started() once that exists.
// Where Qt cannot open the display (it would abort) or has not started
// within the patience (a display that takes the connection and never
// answers would hang it), the display is checked then, and a problem is
// handed to onProblem in displayProblem()'s words (the program then ends at
// once). Any other failure, or a start that is merely slow, goes on as Qt
// has it. What Qt writes to its log meanwhile is held back and written once
// it has started, so that a display problem is told in the program's words
// alone. Nothing is watched on Qt's headless platforms or without DISPLAY
// (displayProblem() says why at once).
class DisplayWatch {
public:
    explicit DisplayWatch(std::function<void(const QString& problem)> onProblem,
                          std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    void started();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

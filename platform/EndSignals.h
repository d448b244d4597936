// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (kill, the end of the session, Ctrl+C at a
// terminal) as a request to end the program the ordinary way: the first of
// them runs onEnd on the event loop, once; any later one is let pass
// unanswered while that ending runs. Without onEnd set, the event loop ends
// with exit code 0. A signal the program was started to ignore (under nohup,
// SIGINT in a background job) stays ignored.
class EndSignals : public QObject {
public:
    EndSignals();
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    std::function<void()> onEnd;

private:
    void received();

    QSocketNotifier* m_notifier = nullptr;
    bool m_ending = false;
    std::vector<int> m_handled;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A wait that goes on handling events, timer ticks included.
class EventWait {
public:
    virtual ~EventWait() = default;
    virtual void wait(int milliseconds) = 0;
};

// The real wait: a local event loop for the time given.
class QtEventWait : public EventWait {
public:
    void wait(int milliseconds) override;
};

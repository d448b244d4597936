// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recording stand-ins for the services that would block (a modal box),
// reach outside the test (a browser, the speaker) or need another program.

#include "platform/EventWait.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/SpeechEngine.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A desktop the test arranges: which window is in front, its title and
// owner, and what the trainer asked of it.
class RecordingWindowSystem : public WindowSystem {
public:
    bool isAvailable = true;
    WindowId front = 0;
    Text frontTitle;
    std::int64_t frontProcess = 0;
    bool pointIsClear = true;
    QRect frame { 100, 80, 523, 375 };
    // What the window manager tells of the frame, answer by answer: before
    // the window maps, then once it is shown; nothing once they run out.
    std::deque<std::optional<QMargins>> toldFrames;
    QSize screen { 1280, 1024 };
    std::vector<std::string> calls;
    std::vector<QPoint> clicks;
    std::vector<std::pair<WindowId, QRect>> moves;
    std::vector<bool> onTopWrites;
    // The trainer's always-on-top state as the window manager keeps it.
    bool keptOnTop = true;
    // Runs at each foreground query, so a test can change the desktop then.
    std::function<void()> onForegroundQuery;
    // Runs when the trainer asks for its frame ahead of the map.
    std::function<void(WindowId)> onFrameAsked;
    // Whether the desktop reports its changes (tellChange()) or is to be asked.
    bool reportsChanges = false;
    void tellChange()
    {
        if (onForegroundChange)
            onForegroundChange();
    }

    bool available() const override { return isAvailable; }
    WindowId foregroundWindow() override
    {
        calls.push_back("foreground");
        if (onForegroundQuery)
            onForegroundQuery();
        return front;
    }
    bool reportsForegroundChanges() override { return reportsChanges; }
    Text windowTitle(WindowId window) override { return window == front ? frontTitle : Text(); }
    std::int64_t windowProcess(WindowId window) override { return window == front ? frontProcess : 0; }
    std::vector<WindowId> windowsTitled(const Text& title) override
    {
        return front && title == frontTitle ? std::vector<WindowId> { front } : std::vector<WindowId> {};
    }
    std::vector<WindowId> windowsOfProcess(std::int64_t process) override
    {
        return front && process == frontProcess ? std::vector<WindowId> { front } : std::vector<WindowId> {};
    }
    void bringToTop(WindowId) override { calls.push_back("bringToTop"); }
    void clickAt(QPoint point) override
    {
        calls.push_back("click");
        clicks.push_back(point);
    }
    bool pointShowsWindow(WindowId, QPoint) override { return pointIsClear; }
    QRect frameGeometry(WindowId) override { return frame; }
    std::optional<QMargins> windowFrame(WindowId) override
    {
        if (toldFrames.empty())
            return std::nullopt;
        const auto told = toldFrames.front();
        toldFrames.pop_front();
        return told;
    }
    void askWindowFrame(WindowId window) override
    {
        if (onFrameAsked)
            onFrameAsked(window);
    }
    void moveWindow(WindowId window, QRect to) override { moves.emplace_back(window, to); }
    QSize primaryScreenSize() override { return screen; }
    std::uint32_t serverTime() override { return 0; }
    void setAlwaysOnTop(WindowId, bool onTop) override
    {
        onTopWrites.push_back(onTop);
        keptOnTop = onTop;
    }
    bool isAlwaysOnTop(WindowId) override { return keptOnTop; }
};

// A message box that returns at once; while "shown" it can let the test
// deliver events, as the real box's own loop does.
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        Text text;
        Text title;
    };
    std::vector<Shown> shown;
    std::function<void()> whileShown;

    void show(const Text& text, const Text& title) override
    {
        shown.push_back({ text, title });
        if (whileShown)
            whileShown();
    }
};

// A wait that only handles what is already queued.
class InstantWait : public EventWait {
public:
    std::vector<int> waits;
    void wait(int milliseconds) override
    {
        waits.push_back(milliseconds);
        QCoreApplication::processEvents();
    }
};

class RecordingShell : public Shell {
public:
    QStringList openedFiles;
    QStringList openedAddresses;
    std::vector<Text> endedTitles;

    void openFile(const QString& path) override { openedFiles << path; }
    void openWebAddress(const QString& url) override { openedAddresses << url; }
    void endHelpViewerTitled(const Text& title) override { endedTitles.push_back(title); }
};

// A speech engine that only notes what it was asked.
class RecordingSpeechEngine : public SpeechEngine {
public:
    std::vector<std::string>* log;
    explicit RecordingSpeechEngine(std::vector<std::string>* calls)
        : log(calls)
    {
    }
    std::vector<Voice> voices() const override { return { { "cmn", "Chinese (Mandarin)" } }; }
    bool selectVoice(const std::string& name) override
    {
        log->push_back("voice " + name);
        return true;
    }
    bool setWordsPerMinute(int wordsPerMinute) override
    {
        m_wpm = wordsPerMinute;
        log->push_back("rate");
        return true;
    }
    int wordsPerMinute() const override { return m_wpm; }
    int normalWordsPerMinute() const override { return normalWpm; }
    bool speak(const std::string& utf8) override
    {
        log->push_back("speak " + utf8);
        return true;
    }

private:
    static constexpr int normalWpm = 175;
    int m_wpm = normalWpm;
};

// Handles queued events for a while, timer ticks included.
inline void processEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A text-to-speech engine as the spoken prompt needs it: voices to choose
// from, a speaking rate, and asynchronous speech queued behind what has not
// been said yet.
class SpeechEngine {
public:
    struct Voice {
        std::string name; // what selectVoice() takes
        std::string description; // UTF-8, shown to people and searched for a language
    };

    virtual ~SpeechEngine() = default;

    // The installed voices, in the order a chooser should try them.
    virtual std::vector<Voice> voices() const = 0;
    virtual bool selectVoice(const std::string& name) = 0;
    // Words per minute.
    virtual bool setWordsPerMinute(int wordsPerMinute) = 0;
    virtual int wordsPerMinute() const = 0;
    // The engine's own normal speed, which it speaks at until told otherwise.
    virtual int normalWordsPerMinute() const = 0;
    // Queues a UTF-8 text behind anything not yet spoken and returns at once.
    virtual bool speak(const std::string& utf8) = 0;
};

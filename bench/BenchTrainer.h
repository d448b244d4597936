// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Trainer.h"
#include "platform/RandomDraw.h"
#include "tests/support/RecordingServices.h"

#include <QTemporaryDir>

#include <cstddef>
#include <memory>
#include <string>

class MainWindow;

// A whole trainer on recording services for measuring: started in a folder
// of its own whose single-character file holds real characters repeated to
// the wanted size (or the shipped file as it is), its window shown on
// whatever platform Qt runs on, drawn in the template's own faces. The file
// is GBK as shipped, or UTF-8 with one character a line as a learner's
// editor saves their own list.
class BenchTrainer {
public:
    static constexpr std::size_t shippedWordFile = 0;
    enum class WordFileForm { Gbk, Utf8Lines };

    explicit BenchTrainer(std::size_t wordFileBytes, WordFileForm form = WordFileForm::Gbk);

    // The word file the trainer starts with: wordFileBytes of GBK
    // characters, in that form.
    static std::string wordFile(std::size_t wordFileBytes, WordFileForm form);
    ~BenchTrainer();

    bool ready() const { return m_ready; }
    Trainer& trainer() { return *m_trainer; }
    MainWindow& window();

    // Types the current item as the whole input and counts it, as the
    // counting timer's tick would: judge, award, next item. With
    // Typed::Shown the box is repainted between the judgement and the
    // award, as in a drill, where the tick comes after the box has shown
    // what was typed. False when the answer was not judged correct.
    enum class Typed { Unpainted, Shown };
    bool answerCorrectly(Typed typed = Typed::Unpainted);

    // The process's resident memory in KiB, from /proc/self/status: all of
    // it (VmRSS), or its anonymous or file-backed part (RssAnon, RssFile).
    static long residentKiB(const char* field = "VmRSS");

private:
    RecordingWindowSystem m_desktop;
    RecordingMessageBox m_messageBox;
    InstantWait m_wait;
    RecordingShell m_shell;
    RandomDraw m_random;
    QTemporaryDir m_folder;
    QString m_previousFolder;
    std::unique_ptr<Trainer> m_trainer;
    bool m_ready = false;
};

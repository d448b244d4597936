// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole trainer on recording services, started in a folder of its own
// that holds the word files a test writes.

#include "app/Trainer.h"
#include "platform/RandomDraw.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TrainerFixture {
public:
    RecordingWindowSystem desktop;
    RecordingMessageBox messageBox;
    InstantWait wait;
    RecordingShell shell;
    std::uint32_t tick = 1000;
    RandomDraw random { [this] { return tick; } };
    std::function<std::unique_ptr<SpeechEngine>()> makeSpeechEngine;
    QTemporaryDir folder;
    std::unique_ptr<Trainer> trainer;

    TrainerFixture()
    {
        QDir(folder.path()).mkdir(QStringLiteral("内容"));
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    ~TrainerFixture()
    {
        trainer.reset();
        QDir::setCurrent(m_previousFolder);
    }

    // Writes a word file (or the About file) into the trainer's folder.
    void writeFile(const char* name, const std::string& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("内容/") + QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // Creates the trainer and runs its created event; shows the window when asked.
    void start(bool show = true)
    {
        trainer = std::make_unique<Trainer>(
            PlatformServices { desktop, messageBox, wait, shell, random, makeSpeechEngine });
        if (show) {
            trainer->start();
            QVERIFY(QTest::qWaitForWindowExposed(&window()));
        } else if (window().onCreated) {
            window().onCreated();
        }
    }

    MainWindow& window() { return trainer->window(); }
    DrillState& state() { return trainer->state(); }

    // Types text into the input box as keys that each deliver one character.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window().文字输入编辑框.lineEdit(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    void typeSpace() { QTest::keyClick(window().文字输入编辑框.lineEdit(), Qt::Key_Space); }

private:
    QString m_previousFolder;
};

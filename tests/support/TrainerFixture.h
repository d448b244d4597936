// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole trainer on recording services, started in a folder of its own
// that holds the word files a test writes, with a learner's data folder of
// its own (empty unless the test writes into it).

#include "app/Trainer.h"
#include "drill/SessionClock.h"
#include "platform/RandomDraw.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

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
    // The session clock's real time, set by the test.
    std::int64_t nowMs = 0;
    MonotonicClock clock { [this] { return nowMs; } };
    std::function<std::unique_ptr<SpeechEngine>()> makeSpeechEngine;
    QTemporaryDir folder;
    std::unique_ptr<Trainer> trainer;

    TrainerFixture()
    {
        QDir(folder.path()).mkdir(QStringLiteral("内容"));
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(ownDataFolder()));
    }
    ~TrainerFixture()
    {
        trainer.reset();
        QDir::setCurrent(m_previousFolder);
        if (m_previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    // The learner's data folder the trainer sees.
    QString ownDataFolder() const { return folder.filePath(QStringLiteral("own")); }

    // Writes a word file (or the About file) into the trainer's folder.
    void writeFile(const char* name, const std::string& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("内容/") + QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // Writes a word file into the learner's own folder under dataHome.
    void writeOwnFile(const char* name, const std::string& bytes, const QString& dataHome = QString())
    {
        const QString words
            = (dataHome.isEmpty() ? ownDataFolder() : dataHome) + QStringLiteral("/jianwufeihua/内容");
        QVERIFY(QDir().mkpath(words));
        QFile file(words + QStringLiteral("/") + QString::fromUtf8(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // Creates the trainer and runs its created event; shows the window when asked.
    void start(bool show = true)
    {
        trainer = std::make_unique<Trainer>(PlatformServices { .windowSystem = desktop,
                                                               .messageBox = messageBox,
                                                               .wait = wait,
                                                               .shell = shell,
                                                               .random = random,
                                                               .clock = clock,
                                                               .makeSpeechEngine = makeSpeechEngine });
        if (show) {
            trainer->start();
            QVERIFY(QTest::qWaitForWindowExposed(&window()));
        } else if (window().onCreated) {
            window().onCreated();
        }
    }

    MainWindow& window() { return trainer->window(); }

    // Ticks of the session clock on the one-second rhythm of a window that keeps up.
    void tickSessionClock(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            nowMs += TimerPeriods::sessionClockMs;
            trainer->clock().tick();
        }
    }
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
    QByteArray m_previousDataHome;
};

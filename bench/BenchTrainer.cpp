// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchTrainer.h"

#include "drill/Answers.h"
#include "platform/Files.h"
#include "window/Fonts.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <string>

namespace {
// Writes a word file into a temporary folder, makes that folder the current one and starts a
// trainer there, so a benchmark can drive the real window. Callers check ready() first, since a
// constructor that returns early leaves no trainer behind window(). Answers then go in through the
// input box, and the verdict is read back from the counting timer's period.
constexpr auto singleCharacterFile = "内容/单字.txt";
} // namespace

std::string BenchTrainer::wordFile(std::size_t wordFileBytes, WordFileForm form)
{
    // The shipped single characters, repeated: real words, any size.
    const std::string words
        = readWholeFile(QStringLiteral(JW_SOURCE_DIR "/") + QString::fromUtf8(singleCharacterFile));
    std::string store = words;
    // An empty source is left alone, because repeating it would never reach the wanted size.
    if (wordFileBytes != shippedWordFile && !words.empty()) {
        store.clear();
        store.reserve(wordFileBytes + words.size());
        while (store.size() < wordFileBytes)
            store += words;
        // An even length keeps two-byte characters whole: 1001 wanted bytes give 1000, or 500
        // characters.
        store.resize(wordFileBytes - wordFileBytes % 2);
    }
    if (form == WordFileForm::Utf8Lines) {
        QString lines;
        for (const QChar character : toQString(store))
            lines += character + QLatin1Char('\n');
        store = lines.toStdString();
    }
    return store;
}

BenchTrainer::BenchTrainer(std::size_t wordFileBytes, WordFileForm form)
{
    const std::string store = wordFile(wordFileBytes, form);
    if (store.empty() || !m_folder.isValid())
        return;

    QDir(m_folder.path()).mkdir(QStringLiteral("内容"));
    QFile file(m_folder.filePath(QString::fromUtf8(singleCharacterFile)));
    if (!file.open(QIODevice::WriteOnly) || file.write(store.data(), qint64(store.size())) != qint64(store.size()))
        return;
    file.close();

    Fonts::install();
    // Saved only once the file is written, so an empty value tells the destructor that the current
    // folder never changed.
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_folder.path());
    // No word list of the learner's own takes the file's place.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("own"))));
    m_trainer = std::make_unique<Trainer>(PlatformServices { .windowSystem = m_desktop,
                                                             .messageBox = m_messageBox,
                                                             .wait = m_wait,
                                                             .shell = m_shell,
                                                             .random = m_random,
                                                             .clock = systemMonotonicMs,
                                                             .makeSpeechEngine = nullptr });
    m_trainer->start();
    QCoreApplication::processEvents();
    m_ready = !window().显示文字透明标签.caption().empty();
}

BenchTrainer::~BenchTrainer()
{
    // The trainer goes first, while its folder is still current; the folder itself is removed
    // after this body, when the members are destroyed.
    m_trainer.reset();
    if (!m_previousFolder.isEmpty())
        QDir::setCurrent(m_previousFolder);
}

MainWindow& BenchTrainer::window() { return m_trainer->window(); }

bool BenchTrainer::answerCorrectly(Typed typed)
{
    MainWindow& w = window();
    w.文字输入编辑框.setContent(w.显示文字透明标签.caption());
    // Read before the award, which moves on to the next item.
    const bool correct = w.计数时钟.period() == TimerPeriods::countingMs;
    if (typed == Typed::Shown)
        w.文字输入编辑框.widget()->repaint();
    m_trainer->answers().awardFlower();
    return correct;
}

long BenchTrainer::residentKiB(const char* field)
{
    // The colon makes the whole field name match; "VmRSS:  5120 kB" gives 5120, as stol skips the
    // blanks and stops at the unit. A field not found gives -1.
    const std::string prefix = std::string(field) + ":";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

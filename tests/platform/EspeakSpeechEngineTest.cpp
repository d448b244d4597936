// SPDX-License-Identifier: GPL-3.0-or-later
// The real espeak-ng, synthesising into memory: what a learner would hear.
// espeak-ng starts once per process, so the cases share one engine, made by
// the first case that needs it; the case without data runs before it and
// the shutdown case comes last.
#include "platform/EspeakSpeechEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Louder than any rounding noise, far below a voice.
constexpr int audiblePeak = 1000;
// A syllable takes well over a tenth of a second at the normal speed.
constexpr double shortestSyllableSeconds = 0.1;

// The loudest sample whatever its sign. An empty recording gives 0 and so fails the checks against
// audiblePeak.
int peakOf(const EspeakSpeechEngine::Samples& samples)
{
    // An int, because the lowest sample, -32768, has the absolute value 32768, one more than
    // std::int16_t can hold.
    int peak = 0;
    for (const std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

// espeak-ng varies a text's length by a few samples from one utterance to
// the next; a change of speed or of text moves it by far more.
constexpr double lengthTolerance = 0.01;

// Compares lengths only, not the sound itself. Against a reference of 20000 samples a difference
// of up to 200 passes.
bool sameLength(const EspeakSpeechEngine::Samples& sound, const EspeakSpeechEngine::Samples& reference)
{
    // Converted before subtracting: the sizes are unsigned, and a sound shorter than its reference
    // would wrap round to a huge number.
    const double difference = std::abs(static_cast<double>(sound.size()) - static_cast<double>(reference.size()));
    // An empty reference matches nothing, so two failed utterances do not pass for equal ones.
    return !reference.empty() && difference <= lengthTolerance * static_cast<double>(reference.size());
}

bool namesChinese(std::string description)
{
    // Lowers the ASCII letters only. The bytes of UTF-8 characters such as 中文 lie outside A to Z
    // and pass through unchanged, so the search for them below still works.
    std::transform(description.begin(), description.end(), description.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return description.find("chinese") != std::string::npos || description.find("中文") != std::string::npos;
}
} // namespace

// Qt Test runs the slots in the order they are declared here, so moving one changes what it finds.
// The shared engine also keeps its voice and speed from case to case:
// everyVoiceIsListedAndSelectable() walks through all the voices, so the later cases that depend
// on the voice select it again.
class EspeakSpeechEngineTest : public QObject {
    Q_OBJECT
private slots:
    void noDataGivesNoEngine();
    void firstChineseVoiceReadsMandarin();
    void everyVoiceIsListedAndSelectable();
    void chineseItemIsHeard_data();
    void chineseItemIsHeard();
    void emptyTextIsSilent();
    void promptsAreSpokenInOrder();
    void speedIsClampedToEspeakRange_data();
    void speedIsClampedToEspeakRange();
    void fasterSpeedIsShorter();
    void oneEngineAtATime();
    void noSecondStartAfterShutdown();

private:
    EspeakSpeechEngine* engine();
    // The sound of one text at the engine's present voice and speed.
    EspeakSpeechEngine::Samples soundOf(const std::string& utf8);
    bool selectFirstChineseVoice();

    std::unique_ptr<EspeakSpeechEngine> m_engine;
};

// Makes the engine on the first call and keeps it in m_engine, which owns it. If create() fails
// the result is null and the next call tries again, which is why the cases check engine() before
// using it.
EspeakSpeechEngine* EspeakSpeechEngineTest::engine()
{
    if (!m_engine)
        m_engine = EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Memory);
    return m_engine.get();
}

// Speaks the text and returns the recording that this added at the end. The result is a value of
// its own, so later utterances do not touch it. A refused speak() gives an empty sound.
EspeakSpeechEngine::Samples EspeakSpeechEngineTest::soundOf(const std::string& utf8)
{
    if (!engine()->speak(utf8))
        return {};
    return engine()->recordings().back();
}

// Takes the first match in the engine's own order, so the result depends on how voices() sorts
// them. False means that no description matched or that the engine refused the voice.
bool EspeakSpeechEngineTest::selectFirstChineseVoice()
{
    for (const SpeechEngine::Voice& voice : engine()->voices()) {
        if (namesChinese(voice.description))
            return engine()->selectVoice(voice.name);
    }
    return false;
}

void EspeakSpeechEngineTest::noDataGivesNoEngine()
{
    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    // Capturing starts just before the call, so the count below covers this one failed start.
    const LogCapture log;
    QVERIFY(!EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Memory, emptyFolder.path().toStdString()));
    QCOMPARE(log.of("jianwufeihua.speech").size(), 1);
    QVERIFY2(log.of("jianwufeihua.speech")[0].contains(QStringLiteral("does not start")),
             qPrintable(log.lines()[0]));
}

void EspeakSpeechEngineTest::firstChineseVoiceReadsMandarin()
{
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    const std::string reading = engine()->phonemes("中文");
    // Mandarin's level tone on 中 and rising tone on 文, with no switch to
    // English for a tone digit ("(en)").
    QVERIFY2(reading.find("(en)") == std::string::npos, reading.c_str());
    QVERIFY2(reading.find("55") != std::string::npos && reading.find("35") != std::string::npos, reading.c_str());
}

void EspeakSpeechEngineTest::everyVoiceIsListedAndSelectable()
{
    QVERIFY(engine());
    // A list of its own, so that the loop does not walk through something the engine holds while
    // selectVoice() changes the engine.
    const std::vector<SpeechEngine::Voice> voices = engine()->voices();
    QVERIFY(!voices.empty());
    int chineseVoices = 0;
    for (const SpeechEngine::Voice& voice : voices) {
        QVERIFY2(!voice.description.empty(), voice.name.c_str());
        QVERIFY2(engine()->selectVoice(voice.name), voice.name.c_str());
        chineseVoices += namesChinese(voice.description) ? 1 : 0;
    }
    // Moving the Mandarin voice forward drops none of the others.
    QVERIFY(chineseVoices > 1);
    // An unknown name must be refused, not quietly replaced by some default voice.
    QVERIFY(!engine()->selectVoice("no such voice"));
}

void EspeakSpeechEngineTest::chineseItemIsHeard_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("syllables");
    QTest::newRow("中文") << QStringLiteral("中文") << 2;
    QTest::newRow("天空") << QStringLiteral("天空") << 2;
    QTest::newRow("single character") << QStringLiteral("花") << 1;
    QTest::newRow("four-character word") << QStringLiteral("一帆风顺") << 4;
}

void EspeakSpeechEngineTest::chineseItemIsHeard()
{
    QFETCH(QString, item);
    QFETCH(int, syllables);
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    // Set here and not left to the engine's present speed, because shortestSyllableSeconds is a
    // floor for the normal speed.
    QVERIFY(engine()->setWordsPerMinute(175));
    const EspeakSpeechEngine::Samples sound = soundOf(item.toStdString());
    QVERIFY(peakOf(sound) > audiblePeak);
    // Samples divided by the rate give seconds. Four syllables must last more than 0.4 s, which at
    // a rate of 22050, for example, is more than 8820 samples.
    QVERIFY(static_cast<double>(sound.size()) / engine()->sampleRate() > syllables * shortestSyllableSeconds);
}

void EspeakSpeechEngineTest::emptyTextIsSilent()
{
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    // The recordings of earlier cases are still there, so the case counts from the present size.
    const std::size_t before = engine()->recordings().size();
    QVERIFY(engine()->speak(""));
    // Even an empty text adds one entry, which keeps the recordings in step with the accepted
    // calls of speak().
    QCOMPARE(engine()->recordings().size(), before + 1);
    QCOMPARE(peakOf(engine()->recordings().back()), 0);
}

void EspeakSpeechEngineTest::promptsAreSpokenInOrder()
{
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    const EspeakSpeechEngine::Samples first = soundOf("花");
    const EspeakSpeechEngine::Samples second = soundOf("一帆风顺");
    // The length is all that tells the two sounds apart below. If they were alike, a swapped order
    // would pass unnoticed.
    QVERIFY(!sameLength(first, second));

    const std::size_t before = engine()->recordings().size();
    // Both are queued before any recording is looked at, unlike soundOf(), which fetches each
    // sound at once.
    QVERIFY(engine()->speak("花"));
    QVERIFY(engine()->speak("一帆风顺"));
    QCOMPARE(engine()->recordings().size(), before + 2);
    QVERIFY(sameLength(engine()->recordings()[before], first));
    QVERIFY(sameLength(engine()->recordings()[before + 1], second));
    QVERIFY(peakOf(engine()->recordings()[before + 1]) > audiblePeak);
}

// A speed outside the range moves to the nearer end: 58 and -5 become 80, and 525 becomes 450.
void EspeakSpeechEngineTest::speedIsClampedToEspeakRange_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("used");
    QTest::newRow("slowest") << 80 << 80;
    QTest::newRow("normal") << 175 << 175;
    QTest::newRow("fastest") << 450 << 450;
    QTest::newRow("below the slowest") << 58 << 80;
    QTest::newRow("above the fastest") << 525 << 450;
    QTest::newRow("negative") << -5 << 80;
}

void EspeakSpeechEngineTest::speedIsClampedToEspeakRange()
{
    QFETCH(int, asked);
    QFETCH(int, used);
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    // The sound at the expected speed is recorded first and then compared with the sound at the
    // asked one. This shows that the clamped speed reaches the synthesis and is not merely what
    // wordsPerMinute() reports.
    QVERIFY(engine()->setWordsPerMinute(used));
    const EspeakSpeechEngine::Samples expected = soundOf("天空");
    QVERIFY(engine()->setWordsPerMinute(asked));
    QCOMPARE(engine()->wordsPerMinute(), used);
    QVERIFY(sameLength(soundOf("天空"), expected));
}

void EspeakSpeechEngineTest::fasterSpeedIsShorter()
{
    QVERIFY(engine());
    QVERIFY(selectFirstChineseVoice());
    std::vector<std::size_t> lengths;
    for (const int wordsPerMinute : { 80, 175, 450 }) {
        QVERIFY(engine()->setWordsPerMinute(wordsPerMinute));
        lengths.push_back(soundOf("一帆风顺").size());
    }
    QVERIFY(lengths[0] > lengths[1]);
    QVERIFY(lengths[1] > lengths[2]);
}

void EspeakSpeechEngineTest::oneEngineAtATime()
{
    QVERIFY(engine());
    // Starts after engine(), so that a first start of the shared engine adds nothing to the count.
    // The two refused calls log one line each, one for each mode.
    const LogCapture log;
    QVERIFY(!EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Memory));
    QVERIFY(!EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Playback));
    QCOMPARE(log.of("jianwufeihua.speech").size(), 2);
    // The refused starts must leave the running engine able to speak.
    QVERIFY(engine()->speak("中文"));
}

void EspeakSpeechEngineTest::noSecondStartAfterShutdown()
{
    QVERIFY(engine());
    // Ends the engine that the cases share. A case placed after this one would get null from
    // engine().
    m_engine.reset();
    QVERIFY(!EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Memory));
}

QTEST_GUILESS_MAIN(EspeakSpeechEngineTest)
#include "EspeakSpeechEngineTest.moc"

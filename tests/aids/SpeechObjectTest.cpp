// SPDX-License-Identifier: GPL-3.0-or-later
// The speech object: the voice it chooses, the rates it takes, what it hands
// to the engine, and the empty object that does nothing.
#include "aids/SpeechObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include "platform/EspeakSpeechEngine.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// What a recording engine was asked, kept after the engine is gone.
struct EngineLog {
    // Voice names as they were asked for, including those the engine refused.
    std::vector<std::string> selected;
    std::vector<int> wordsPerMinute;
    std::vector<std::string> spoken;
    // Counted on the thread that lets the engine go.
    std::atomic<int> destroyed = 0;
};

// A speech engine that only writes down what it is asked.
class RecordingEngine final : public SpeechEngine {
public:
    // Voices are named by position, "voice 0", "voice 1" and so on, so a test can tell from the
    // name which description was picked. With agrees false, each request is written down and then
    // refused.
    RecordingEngine(EngineLog& log, std::vector<std::string> descriptions, bool agrees = true)
        : m_log(log)
        , m_agrees(agrees)
    {
        for (std::size_t i = 0; i < descriptions.size(); ++i)
            m_voices.push_back({ "voice " + std::to_string(i), descriptions[i] });
    }
    ~RecordingEngine() override { ++m_log.destroyed; }

    std::vector<Voice> voices() const override { return m_voices; }
    bool selectVoice(const std::string& name) override
    {
        // Written down before answering, so a refused request can be told from one that was never
        // made.
        m_log.selected.push_back(name);
        return m_agrees;
    }
    bool setWordsPerMinute(int wordsPerMinute) override
    {
        m_log.wordsPerMinute.push_back(wordsPerMinute);
        return m_agrees;
    }
    int wordsPerMinute() const override
    {
        // The last rate asked for, even if refused; the normal rate before the first request.
        return m_log.wordsPerMinute.empty() ? normalWordsPerMinute() : m_log.wordsPerMinute.back();
    }
    // The base of the expected numbers in speakingRate_data().
    int normalWordsPerMinute() const override { return 175; }
    bool speak(const std::string& utf8) override
    {
        m_log.spoken.push_back(utf8);
        return m_agrees;
    }

private:
    // Not owned: the log must outlive the engine, whose destructor still writes to it.
    EngineLog& m_log;
    bool m_agrees;
    std::vector<Voice> m_voices;
};

// An engine maker that keeps the starting thread waiting until the test
// lets it finish, as a slow sound server would.
struct HeldStart {
    // Starts without permits, so the maker blocks until a test calls release(). A release made in
    // advance lets it run straight through.
    QSemaphore allowed;
    // Atomic because the starting thread counts while the test thread reads.
    std::atomic<int> makes = 0;

    // The maker holds references to this object and to the log, and both are used on the starting
    // thread. They must live until that thread is done with them, even if the speech object is
    // gone by then.
    SpeechObject::EngineMaker maker(EngineLog& log, bool givesEngine = true)
    {
        return [this, &log, givesEngine]() -> std::unique_ptr<SpeechEngine> {
            // Counted before the wait, so a test can see that the thread has arrived while it is
            // still held.
            ++makes;
            allowed.acquire();
            if (!givesEngine)
                return nullptr;
            // The Chinese voice is the second, so "voice 1" in the log proves a choice and not a
            // default.
            return std::make_unique<RecordingEngine>(log, std::vector<std::string> { "English", "Chinese" });
        };
    }
};

// Much less than any start of espeak-ng takes.
constexpr qint64 promptMs = 1000;

std::vector<std::string> toStrings(const QStringList& list)
{
    std::vector<std::string> strings;
    for (const QString& entry : list)
        strings.push_back(entry.toStdString());
    return strings;
}
} // namespace

// Exercises the object in the two ways it can be built. Given a ready engine, it answers at once,
// and the tests compare the answers with the EngineLog. Given a maker, it starts the engine on
// another thread at first use and keeps requests until then; HeldStart decides when that start may
// finish, and the QTRY macros run the event loop until isStarting() is false. The last test uses a
// real espeak-ng engine that records into memory.
class SpeechObjectTest : public QObject {
    Q_OBJECT
private slots:
    void choosesVoice_data();
    void choosesVoice();
    void speakingRate_data();
    void speakingRate();
    void speaksTextAsUtf8_data();
    void speaksTextAsUtf8();
    void emptyObjectDoesNothing_data();
    void emptyObjectDoesNothing();
    void destroyLetsEngineGoOnce();
    void engineStartsOnFirstUse_data();
    void engineStartsOnFirstUse();
    void requestsWaitForTheEngineInOrder();
    void engineThatFailsToStartLeavesObjectEmpty();
    void destroyWhileStartingDoesNotWait();
    void realEngineSpeaksMandarin();
};

void SpeechObjectTest::choosesVoice_data()
{
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<bool>("agrees");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("logged"); // what the speech log says; empty: nothing
    QTest::newRow("Chinese") << QStringList { "English (America)", "Chinese (Mandarin)", "Chinese (Cantonese)" }
                             << true << QStringList { "voice 1" } << QString();
    QTest::newRow("CHINESE") << QStringList { "German", "MANDARIN CHINESE" } << true << QStringList { "voice 1" }
                             << QString();
    // The word is found anywhere in the description and in any case.
    QTest::newRow("mixed case inside a word")
        << QStringList { "IndoChInEsE" } << true << QStringList { "voice 0" } << QString();
    QTest::newRow("中文") << QStringList { "English", "Microsoft Huihui - 中文(简体)" } << true
                          << QStringList { "voice 1" } << QString();
    // Only the two characters side by side count, so neither description matches.
    QTest::newRow("中 and 文 apart") << QStringList { "中 文", "中国文字" } << true << QStringList {}
                                     << QStringLiteral("no Chinese voice among 2");
    QTest::newRow("none") << QStringList { "English (Great Britain)", "French", "Chines" } << true
                          << QStringList {} << QStringLiteral("no Chinese voice among 3");
    QTest::newRow("no voices") << QStringList {} << true << QStringList {}
                               << QStringLiteral("no Chinese voice among 0");
    // Both voices are Chinese, but only the first is asked for: a refusal does not lead on to the
    // second.
    QTest::newRow("first match refused: the search ends")
        << QStringList { "Chinese (Mandarin)", "Chinese (Cantonese)" } << false << QStringList { "voice 0" }
        << QStringLiteral("voice 0 cannot be chosen");
}

void SpeechObjectTest::choosesVoice()
{
    QFETCH(QStringList, descriptions);
    QFETCH(bool, agrees);
    QFETCH(QStringList, selected);
    QFETCH(QString, logged);
    // Declared before the speech object and so destroyed after it, as the engine's destructor
    // needs the log.
    EngineLog log;
    SpeechObject speech(std::make_unique<RecordingEngine>(log, toStrings(descriptions), agrees));
    const LogCapture said;
    speech.create();
    QCOMPARE(log.selected, toStrings(selected));
    // Having no fitting voice is no failure: the engine stays and can still speak.
    QVERIFY(!speech.isEmpty());
    const QStringList lines = said.of("jianwufeihua.speech");
    if (logged.isEmpty())
        QCOMPARE(lines, QStringList());
    else
        QVERIFY2(lines.size() == 1 && lines[0].contains(logged), qPrintable(lines.join(u'\n')));
}

void SpeechObjectTest::speakingRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("agrees");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("asked");
    // An empty list means that the rate was turned down before the engine heard of it.
    QTest::newRow("-11 refused") << -11 << true << false << QList<int> {};
    QTest::newRow("11 refused") << 11 << true << false << QList<int> {};
    // The scale is geometric: the normal rate times 3 to the power of rate / 10. With 175, -10
    // gives 58.3, taken as 58; 2 gives 175 × 1.2457, about 218; and 10 gives 525.
    QTest::newRow("slowest, a third of normal") << -10 << true << true << QList<int> { 58 };
    QTest::newRow("normal") << 0 << true << true << QList<int> { 175 };
    QTest::newRow("the prompt's rate") << 2 << true << true << QList<int> { 218 };
    QTest::newRow("fastest, three times normal") << 10 << true << true << QList<int> { 525 };
    // Here the engine was asked, unlike in the first two rows, and its refusal is passed on.
    QTest::newRow("engine refuses") << 0 << false << false << QList<int> { 175 };
}

void SpeechObjectTest::speakingRate()
{
    QFETCH(int, rate);
    QFETCH(bool, agrees);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, asked);
    EngineLog log;
    SpeechObject speech(std::make_unique<RecordingEngine>(log, std::vector<std::string> {}, agrees));
    speech.create();
    QCOMPARE(speech.setSpeakingRate(rate), accepted);
    QCOMPARE(QList<int>(log.wordsPerMinute.begin(), log.wordsPerMinute.end()), asked);
}

void SpeechObjectTest::speaksTextAsUtf8_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("agrees");
    QTest::newRow("two characters") << QStringLiteral("中文") << true;
    QTest::newRow("four characters") << QStringLiteral("一帆风顺") << true;
    QTest::newRow("letters and full-width digits") << QStringLiteral("ABC１２") << true;
    // An empty text is not filtered out: the engine is still asked to speak it, once.
    QTest::newRow("empty item") << QString() << true;
    QTest::newRow("engine refuses") << QStringLiteral("天空") << false;
}

void SpeechObjectTest::speaksTextAsUtf8()
{
    QFETCH(QString, item);
    QFETCH(bool, agrees);
    EngineLog log;
    SpeechObject speech(std::make_unique<RecordingEngine>(log, std::vector<std::string> {}, agrees));
    speech.create();
    const Text gbkItem = toText(item);
    // Captured only after create(), which already writes a line of its own here because this
    // engine has no voices.
    const LogCapture said;
    QCOMPARE(speech.speak(gbkItem), agrees);
    // The item goes in as GBK and must come out as the same text in UTF-8.
    QCOMPARE(log.spoken, std::vector<std::string> { item.toStdString() });
    // A text the engine did not take is named in the speech log.
    QCOMPARE(said.of("jianwufeihua.speech").size(), agrees ? 0 : 1);
}

void SpeechObjectTest::emptyObjectDoesNothing_data()
{
    QTest::addColumn<bool>("hadEngine");
    QTest::newRow("never had an engine") << false;
    QTest::newRow("destroyed") << true;
}

void SpeechObjectTest::emptyObjectDoesNothing()
{
    QFETCH(bool, hadEngine);
    EngineLog log;
    SpeechObject speech(hadEngine ? std::make_unique<RecordingEngine>(log, std::vector<std::string> { "Chinese" })
                                  : nullptr);
    speech.create();
    speech.destroy();
    QVERIFY(speech.isEmpty());
    const LogCapture said;
    // A second create() must not bring an engine back; it only says in the log that there is none.
    speech.create();
    QCOMPARE(said.of("jianwufeihua.speech").size(), 1);
    QVERIFY(said.of("jianwufeihua.speech")[0].contains(QStringLiteral("no speech engine")));
    QVERIFY(!speech.setSpeakingRate(0));
    QVERIFY(!speech.speak(gbk("中文")));
    QVERIFY(!speech.speak(Text()));
    speech.destroy();
    QVERIFY(log.wordsPerMinute.empty());
    QVERIFY(log.spoken.empty());
    // The one selection comes from the first create(), before destroy().
    QCOMPARE(log.selected.size(), hadEngine ? std::size_t(1) : std::size_t(0));
}

void SpeechObjectTest::destroyLetsEngineGoOnce()
{
    EngineLog log;
    {
        SpeechObject speech(std::make_unique<RecordingEngine>(log, std::vector<std::string> {}));
        speech.create();
        QVERIFY(speech.speak(gbk("花")));
        speech.destroy();
        // The engine goes within destroy() itself, not later with the object.
        QCOMPARE(log.destroyed.load(), 1);
        speech.destroy();
    }
    // Neither the second destroy() nor the destructor at the end of the block lets it go again.
    QCOMPARE(log.destroyed.load(), 1);
}

void SpeechObjectTest::engineStartsOnFirstUse_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("starts");
    QTest::newRow("created only") << "none" << false;
    // The range is checked first, so a rate that would be refused anyway does not cost a start.
    QTest::newRow("a rate outside the range") << "rate 11" << false;
    QTest::newRow("a rate") << "rate 2" << true;
    QTest::newRow("a text") << "speak" << true;
    QTest::newRow("asked to start") << "start" << true;
}

void SpeechObjectTest::engineStartsOnFirstUse()
{
    QFETCH(QString, use);
    QFETCH(bool, starts);
    EngineLog log;
    HeldStart held;
    // The permit is given in advance, so the maker does not block in this test.
    held.allowed.release();
    SpeechObject speech(held.maker(log));
    speech.create();
    if (use == "rate 11")
        QVERIFY(!speech.setSpeakingRate(11));
    else if (use == "rate 2")
        QVERIFY(speech.setSpeakingRate(2));
    else if (use == "speak")
        QVERIFY(speech.speak(gbk("花")));
    else if (use == "start")
        speech.start();
    // The maker may already have returned by now. The object still has to count as starting,
    // because the event loop has not run since.
    QCOMPARE(speech.isStarting(), starts);
    QTRY_VERIFY(!speech.isStarting());
    QCOMPARE(held.makes.load(), starts ? 1 : 0);
    // An object with a maker is not empty, even if nothing has started yet.
    QVERIFY(!speech.isEmpty());
    // Started once, whatever comes next.
    speech.start();
    // In the rows that had not started the engine, start() just did so; in the others it must
    // change nothing. Either way the count below is 1.
    QVERIFY(speech.speak(gbk("花")));
    QTRY_VERIFY(!speech.isStarting());
    QCOMPARE(held.makes.load(), 1);
    QCOMPARE(log.selected, std::vector<std::string> { "voice 1" });
}

void SpeechObjectTest::requestsWaitForTheEngineInOrder()
{
    EngineLog log;
    HeldStart held;
    SpeechObject speech(held.maker(log));
    speech.create();
    // The starting thread is held: nothing here may wait for it.
    QElapsedTimer asked;
    asked.start();
    // Accepted on trust: true means that the request was taken, as there is no engine yet that
    // could refuse it.
    QVERIFY(speech.setSpeakingRate(2));
    QVERIFY(speech.speak(gbk("天空")));
    // Refused at once even now, and so missing from the rates expected below.
    QVERIFY(!speech.setSpeakingRate(-11));
    QVERIFY(speech.setSpeakingRate(0));
    QVERIFY(speech.speak(gbk("中文")));
    // The maker is still held here. A call that waited for it would never return, and one that
    // waited for a limited time would show in the clock.
    QVERIFY(asked.elapsed() < promptMs);
    QVERIFY(speech.isStarting());
    held.allowed.release();
    QTRY_VERIFY(!speech.isStarting());
    QCOMPARE(log.selected, std::vector<std::string> { "voice 1" });
    // Both rates arrive, first 2 and then 0: a later rate does not replace one that is still
    // waiting.
    QCOMPARE(log.wordsPerMinute, (std::vector<int> { 218, 175 }));
    QCOMPARE(log.spoken, (std::vector<std::string> { "天空", "中文" }));
    // From now on straight to the engine.
    QVERIFY(speech.speak(gbk("花")));
    // Checked without running the event loop, so the call itself must have reached the engine.
    QCOMPARE(log.spoken.back(), std::string("花"));
}

void SpeechObjectTest::engineThatFailsToStartLeavesObjectEmpty()
{
    EngineLog log;
    HeldStart held;
    SpeechObject speech(held.maker(log, false));
    speech.create();
    // Before the start it is not known that the maker will fail, so the object counts as usable
    // and takes the text, which is lost later.
    QVERIFY(!speech.isEmpty());
    QVERIFY(speech.speak(gbk("花")));
    held.allowed.release();
    QTRY_VERIFY(!speech.isStarting());
    QVERIFY(speech.isEmpty());
    QVERIFY(!speech.setSpeakingRate(0));
    QVERIFY(!speech.speak(gbk("花")));
    // A failed start is final: the later requests do not call the maker again.
    QCOMPARE(held.makes.load(), 1);
}

void SpeechObjectTest::destroyWhileStartingDoesNotWait()
{
    EngineLog log;
    HeldStart held;
    {
        SpeechObject speech(held.maker(log));
        speech.create();
        QVERIFY(speech.speak(gbk("花")));
        // Waits until the thread is inside the maker, so that destroy() really meets a start under
        // way.
        QTRY_COMPARE(held.makes.load(), 1);
        // The permit is released only after this block, so a destroy() or destructor that waited
        // for the thread would hang here.
        speech.destroy();
        QVERIFY(speech.isEmpty());
        QVERIFY(!speech.speak(gbk("花")));
    }
    // The engine that comes after all is let go on its own thread, unheard.
    held.allowed.release();
    // Also keeps the log and the held start alive until the thread has let the engine go.
    QTRY_COMPARE(log.destroyed.load(), 1);
    // Gives anything the thread may have posted its chance to run before the log is checked for
    // the dropped text.
    QCoreApplication::processEvents();
    QVERIFY(log.spoken.empty());
}

void SpeechObjectTest::realEngineSpeaksMandarin()
{
    std::unique_ptr<EspeakSpeechEngine> made = EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Memory);
    QVERIFY(made);
    // Kept for looking inside after ownership has moved to the speech object. It is valid only
    // until destroy(), so all uses come before that.
    EspeakSpeechEngine* engine = made.get();
    SpeechObject speech(std::move(made));
    speech.create();

    // Asked after create(), which chooses the voice. In its phonemes espeak-ng marks a switch of
    // language with the code in brackets, so (en) would mean that the characters were read by
    // English rules.
    const std::string reading = engine->phonemes("中文");
    QVERIFY2(reading.find("(en)") == std::string::npos, reading.c_str());

    QVERIFY(speech.setSpeakingRate(10));
    // espeak-ng takes 80 to 450 words per minute, so the ends of the scale stop at these limits
    // instead of at three times and a third of the normal rate.
    QCOMPARE(engine->wordsPerMinute(), 450);
    QVERIFY(speech.setSpeakingRate(-10));
    QCOMPARE(engine->wordsPerMinute(), 80);
    QVERIFY(!speech.setSpeakingRate(-11));
    // The refused rate leaves the earlier one in force.
    QCOMPARE(engine->wordsPerMinute(), 80);

    QVERIFY(speech.setSpeakingRate(2));
    QVERIFY(speech.speak(gbk("天空")));
    QVERIFY(speech.speak(Text()));
    // The empty text leaves a recording too, so index 1 below exists.
    QCOMPARE(engine->recordings().size(), std::size_t(2));
    int peak = 0;
    // The loudest sample shows that there is sound and not just a buffer of the right length; the
    // second recording must be silent throughout.
    for (const std::int16_t sample : engine->recordings()[0])
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    QVERIFY(peak > 1000);
    for (const std::int16_t sample : engine->recordings()[1])
        QCOMPARE(sample, std::int16_t(0));
    speech.destroy();
    QVERIFY(speech.isEmpty());
}

// Makes a core application without a GUI: the QTRY macros and processEvents() need its event loop,
// but no window is opened.
QTEST_GUILESS_MAIN(SpeechObjectTest)
#include "SpeechObjectTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The speech module the program loads on first use: found beside the
// program, it gives a playback engine whose first voice reads Mandarin;
// missing, it gives none.
#include "platform/SpeechModule.h"

#include <QTemporaryDir>
#include <QTest>

class SpeechModuleTest : public QObject {
    Q_OBJECT
private slots:
    void missingModuleGivesNoEngine();
    void moduleGivesMandarinEngine();
};

void SpeechModuleTest::missingModuleGivesNoEngine()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!SpeechModule::makeEngine(empty.path()));
}

void SpeechModuleTest::moduleGivesMandarinEngine()
{
    const std::unique_ptr<SpeechEngine> engine = SpeechModule::makeEngine(QStringLiteral(JW_BINARY_DIR));
    QVERIFY(engine);
    const std::vector<SpeechEngine::Voice> voices = engine->voices();
    QVERIFY(!voices.empty());
    QCOMPARE(voices.front().name, std::string("sit/cmn-Latn-pinyin"));
    QVERIFY(engine->selectVoice(voices.front().name));
    QVERIFY(engine->speak("中文"));
}

QTEST_GUILESS_MAIN(SpeechModuleTest)
#include "SpeechModuleTest.moc"

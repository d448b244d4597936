// SPDX-License-Identifier: GPL-3.0-or-later
// The logging categories stay silent until the learner or a developer asks
// for them with QT_LOGGING_RULES="jianwufeihua.*=true".
#include "platform/Log.h"

#include <QSet>
#include <QTest>

class LogTest : public QObject {
    Q_OBJECT
private slots:
    void silentUntilAskedFor_data();
    void silentUntilAskedFor();
    void namesAreTheTrainersOwn();
};

void LogTest::silentUntilAskedFor_data()
{
    QTest::addColumn<int>("index"); // in logCategories
    for (std::size_t index = 0; index < logCategories.size(); ++index)
        QTest::newRow(logCategories[index]().categoryName()) << static_cast<int>(index);
}

void LogTest::silentUntilAskedFor()
{
    QFETCH(int, index);
    const QLoggingCategory& category = logCategories[static_cast<std::size_t>(index)]();
    QVERIFY(!category.isInfoEnabled());
    QVERIFY(!category.isDebugEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("jianwufeihua.*=true"));
    QVERIFY(category.isInfoEnabled());
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!category.isInfoEnabled());
}

// Each under jianwufeihua., so that the one rule turns them all on, and no
// two alike, so that each can be asked for alone.
void LogTest::namesAreTheTrainersOwn()
{
    QSet<QString> names;
    for (const auto category : logCategories) {
        const QString name = QString::fromLatin1(category().categoryName());
        QVERIFY2(name.startsWith(QStringLiteral("jianwufeihua.")), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
}

QTEST_APPLESS_MAIN(LogTest)
#include "LogTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The logging categories stay silent until the learner or a developer asks
// for them with QT_LOGGING_RULES="jianwufeihua.*=true".
#include "platform/Log.h"

#include <QTest>

#include <map>

class LogTest : public QObject {
    Q_OBJECT
private slots:
    void silentUntilAskedFor_data();
    void silentUntilAskedFor();
};

namespace {
const std::map<QString, const QLoggingCategory& (*)()> categories {
    { QStringLiteral("jianwufeihua.speech"), speechLog }, { QStringLiteral("jianwufeihua.x11"), x11Log },
    { QStringLiteral("jianwufeihua.help"), helpLog },     { QStringLiteral("jianwufeihua.files"), filesLog },
    { QStringLiteral("jianwufeihua.web"), webLog },
};
} // namespace

void LogTest::silentUntilAskedFor_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, category] : categories)
        QTest::newRow(qPrintable(name)) << name;
}

void LogTest::silentUntilAskedFor()
{
    QFETCH(QString, name);
    const QLoggingCategory& category = categories.at(name)();
    QCOMPARE(QString::fromLatin1(category.categoryName()), name);
    QVERIFY(!category.isInfoEnabled());
    QVERIFY(!category.isDebugEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("jianwufeihua.*=true"));
    QVERIFY(category.isInfoEnabled());
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!category.isInfoEnabled());
}

QTEST_APPLESS_MAIN(LogTest)
#include "LogTest.moc"

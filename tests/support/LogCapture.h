// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program logs while a capture lives, with every jianwufeihua
// category turned on, as "category: message" lines.

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

class LogCapture {
public:
    LogCapture()
    {
        s_current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("jianwufeihua.*=true"));
        m_previous = qInstallMessageHandler(collect);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines of one category, "jianwufeihua.files" for instance.
    QStringList of(const char* category) const
    {
        const QString prefix = QLatin1String(category) + QStringLiteral(": ");
        return m_lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)));
    }
    const QStringList& lines() const { return m_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (s_current)
            s_current->m_lines << QLatin1String(context.category ? context.category : "") + QStringLiteral(": ")
                    + message;
    }

    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

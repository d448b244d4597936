// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

// Info and debug messages are off unless the logging rules turn them on.
Q_LOGGING_CATEGORY(speechLog, "jianwufeihua.speech", QtWarningMsg)
Q_LOGGING_CATEGORY(x11Log, "jianwufeihua.x11", QtWarningMsg)
Q_LOGGING_CATEGORY(helpLog, "jianwufeihua.help", QtWarningMsg)
Q_LOGGING_CATEGORY(filesLog, "jianwufeihua.files", QtWarningMsg)
Q_LOGGING_CATEGORY(webLog, "jianwufeihua.web", QtWarningMsg)
Q_LOGGING_CATEGORY(startupLog, "jianwufeihua.startup", QtWarningMsg)

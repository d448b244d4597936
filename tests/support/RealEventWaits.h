// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the tests that meet a real X server, a window manager or another
// program: what they wait for comes when those get round to it, and on a
// loaded machine (the whole suite in parallel, a sanitizer build) that can
// take far longer than Qt's five seconds. QTRY_VERIFY and QTRY_COMPARE wait
// up to realEventWaitMs here; a condition that holds at once costs no more.
// Include after <QTest>.

#include <QTest>

inline constexpr int realEventWaitMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), realEventWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                     \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), realEventWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), (expected), realEventWaitMs)

#pragma once

// Waiting on a condition in GoogleTest programs. Qt's QTRY_ macros report
// into Qt Test, which a GoogleTest program does not run: there a failed
// QTRY_ only returns from the test, silently. These report to GoogleTest.
#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace pw::testing {

// Processes events (deferred deletes included) until the condition holds or
// the timeout has passed; returns the condition's last value. The timeout is
// generous on purpose: it only bounds a failing run.
template <typename Condition> bool WaitFor(Condition condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QTest::qWait(5);
    }
    return true;
}

} // namespace pw::testing

#define PW_WAIT_UNTIL(condition)                                                                   \
    ASSERT_TRUE(::pw::testing::WaitFor([&] { return bool(condition); })) << #condition

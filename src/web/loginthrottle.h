#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

namespace pw::web {

// Failed logins per client address, shared by every session of the server:
// a new session starts with fresh tries, so the wait after failures is kept
// by address. Each failure doubles the wait (1 s up to 60 s); a success
// clears the address. Safe to use from any thread.
class LoginThrottle
{
public:
    // now: a steady clock in milliseconds (tests give their own).
    explicit LoginThrottle(std::function<qint64()> now = {});

    // Milliseconds the address must still wait before it may try; 0: it may.
    qint64 waitFor(const QString &address) const;
    void failed(const QString &address);
    void succeeded(const QString &address);

    // Addresses remembered at most; the oldest waits are dropped first.
    static constexpr int kMaxAddresses = 10000;

private:
    struct Entry
    {
        int failures = 0;
        qint64 until = 0;
    };
    std::function<qint64()> m_now;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace pw::web

/*
 * Makes each address wait longer after each failed login, and a success forgets it. The wait runs
 * from the last failure on an injectable millisecond clock. Every method holds the mutex, and the
 * table keeps at most kMaxAddresses addresses.
 */
#include "web/loginthrottle.h"

#include <QElapsedTimer>

#include <algorithm>

namespace pw::web {

LoginThrottle::LoginThrottle(std::function<qint64()> now) : m_now(std::move(now))
{
    // With no clock given, it counts milliseconds from a process-wide timer that starts on the
    // first call.
    if (!m_now) {
        m_now = [] {
            static const QElapsedTimer start = [] {
                QElapsedTimer t;
                t.start();
                return t;
            }();
            return start.elapsed();
        };
    }
}

qint64 LoginThrottle::waitFor(const QString &address) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_entries.constFind(address);
    if (it == m_entries.constEnd())
        return 0;
    // Returns 0 for an unknown address or a wait that is over.
    return std::max<qint64>(0, it->until - m_now());
}

void LoginThrottle::failed(const QString &address)
{
    QMutexLocker locker(&m_mutex);
    const qint64 now = m_now();
    // A new address in a full table first drops the waits that are over. If the table is still
    // full, it drops the entry that ends soonest.
    if (m_entries.size() >= kMaxAddresses && !m_entries.contains(address)) {
        // Forget the waits that are over; if none is, the one ending first.
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->until <= now ? m_entries.erase(it) : std::next(it);
        if (m_entries.size() >= kMaxAddresses) {
            auto first =
                std::min_element(m_entries.begin(), m_entries.end(),
                                 [](const Entry &a, const Entry &b) { return a.until < b.until; });
            m_entries.erase(first);
        }
    }
    Entry &e = m_entries[address];
    // The wait doubles with each failure: 1 s, 2 s, 4 s and so on. The seventh failure would give
    // 64 s, so it is capped at 60000 ms.
    e.failures = std::min(e.failures + 1, 7);
    e.until = now + std::min<qint64>(1000LL << (e.failures - 1), 60000);
}

void LoginThrottle::succeeded(const QString &address)
{
    QMutexLocker locker(&m_mutex);
    m_entries.remove(address);
}

} // namespace pw::web

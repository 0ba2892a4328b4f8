/*
 * Hands out process-wide generation numbers from one atomic counter. A host takes a new scope
 * number on construction and on each scopesChanged call.
 */
#include "engine/host.h"

#include <atomic>

namespace pw {

quint64 NewGeneration()
{
    static std::atomic<quint64> counter{0};
    // The pre-increment makes the first number 1, so 0 is never handed out.
    return ++counter;
}

Host::Host() : m_scopeGeneration(NewGeneration()) {}

Host::~Host() = default;

void Host::scopesChanged()
{
    m_scopeGeneration = NewGeneration();
}

void RaiseActionError(Host &host, const QString &message)
{
    if (host.runMode() == RunMode::Web)
        return;
    host.m_runAbandoned = true;
    host.showActionError(message);
}

void AbandonRun(Host &host)
{
    host.m_runAbandoned = true;
}

} // namespace pw

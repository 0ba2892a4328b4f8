#include "engine/host.h"

#include <atomic>

namespace pw {

namespace {

quint64 nextGeneration()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

Host::Host() : m_scopeGeneration(nextGeneration()) {}

Host::~Host() = default;

void Host::scopesChanged()
{
    m_scopeGeneration = nextGeneration();
}

void RaiseActionError(Host &host, const QString &message)
{
    if (host.runMode() == RunMode::Web)
        return;
    host.m_runAbandoned = true;
    host.showActionError(message);
}

} // namespace pw

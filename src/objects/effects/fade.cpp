/*
 * Tracks resting, target and shown opacity. setAlpha and setFade move the shown value at once only
 * when fading is off. Otherwise tick steps it toward the target; after a target other than Alpha
 * is reached, the next tick sets the target back to Alpha and reports fadeOver.
 */
#include "objects/effects/fade.h"

#include <algorithm>

namespace pw {

void FadeState::reset(int normalAlpha)
{
    m_alpha = m_target = m_shown = std::clamp(normalAlpha, 0, 100);
}

bool FadeState::setAlpha(int value)
{
    m_alpha = std::clamp(value, 0, 100);
    m_target = m_alpha;
    // While fading, the shown value is left for tick to reach.
    if (m_fade || m_shown == m_alpha)
        return false;
    m_shown = m_alpha;
    return true;
}

bool FadeState::setFade(bool on)
{
    if (on == m_fade)
        return false;
    m_fade = on;
    if (on)
        return false;
    const bool changed = m_shown != m_alpha;
    m_target = m_shown = m_alpha;
    return changed;
}

void FadeState::circulate(bool forward)
{
    m_target = forward ? 100 : 0;
}

FadeTick FadeState::tick(int inStep, int outStep)
{
    FadeTick result;
    if (m_shown == m_target) {
        if (m_target != m_alpha) {
            m_target = m_alpha;
            result.fadeOver = true;
        }
        return result;
    }
    if (m_shown < m_target)
        m_shown += std::min(std::max(inStep, 1), m_target - m_shown);
    else
        m_shown -= std::min(std::max(outStep, 1), m_shown - m_target);
    result.changed = true;
    return result;
}

} // namespace pw

#pragma once

namespace pw {

// What one fade tick did.
struct FadeTick
{
    bool changed = false;  // the shown opacity moved
    bool fadeOver = false; // the fade reached its end point and turned back
};

// The opacity of a fading object: where it rests (Alpha), where the running
// fade heads (FadeTarget) and what is shown now (FadeAlpha), all 0..100.
class FadeState
{
public:
    int alpha() const { return m_alpha; }
    int fadeTarget() const { return m_target; }
    int fadeAlpha() const { return m_shown; }
    bool fade() const { return m_fade; }

    // After a load: resting, shown and target opacity all take the value.
    void reset(int normalAlpha);
    // True when the shown opacity changed at once (no fade).
    bool setAlpha(int value);
    // True when the shown opacity changed at once (fading switched off).
    bool setFade(bool on);
    // Sends the fade to 100 (forward) or to 0; at 0 it turns back to Alpha.
    void circulate(bool forward);
    // One 25 ms step. A step below 1 counts as 1, so every fade ends.
    FadeTick tick(int inStep, int outStep);
    // Nothing left to do until a new target is set.
    bool atRest() const { return m_shown == m_target && m_target == m_alpha; }

private:
    int m_alpha = 100;
    int m_target = 100;
    int m_shown = 100;
    bool m_fade = true;
};

} // namespace pw

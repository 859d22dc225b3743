#include "scene/motion/FunctionBlocker.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeSize = 0.1f;

}

bool FunctionBlocker::Load(File& file)
{
    if (!m_before.Load(file)) {
        file.ReportError("Failed to load Before orientation in function.");
        return false;
    }
    if (!m_after.Load(file)) {
        file.ReportError("Failed to load After orientation in function.");
        return false;
    }
    if (!file.GetFloat(m_duration)) {
        file.ReportError("Failed to load duration in function.");
        return false;
    }
    m_soundTimer = 0.0f;
    m_isFinished = false;
    return true;
}

void FunctionBlocker::SetTime(float seconds)
{
    Function::SetTime(seconds);
    // Restarting here rather than on seeing time 0 in an update: a blocker
    // without a duration stays at time 0 and would otherwise finish again
    // every frame.
    if (seconds == 0.0f)
        m_isFinished = false;
}

void FunctionBlocker::Recalc(Orientation& orientation)
{
    SingleEngine& engine = *Singleton<SingleEngine>::Instance();
    if (!m_hasSettings) {
        m_soundPeriod = engine.GetConfigFloat("blocker_sound_period");
        m_repeatingWav = engine.GetConfigValue("wav_blocker_repeating");
        m_finalWav = engine.GetConfigValue("wav_blocker_final");
        m_hasSettings = true;
    }
    m_time += engine.GetDeltaTime();
    // A duration of 0 or less has nothing to travel: it is there at once
    // (a fraction t / D would be 0 / 0).
    if (m_time > m_duration || m_duration <= 0.0f) {
        if (!m_isFinished) {
            m_isFinished = true;
            engine.GetScreenShake().Start(kShakeSeconds, kShakeSize);
            engine.PlayWav(m_finalWav, 1.0f);
        }
        if (m_duration > 0.0f)
            m_time = m_duration;
        orientation = m_before.Interpolate(m_after, 1.0f);
        return;
    }
    m_soundTimer += engine.GetDeltaTime();
    if (m_soundTimer > m_soundPeriod) {
        engine.PlayWav(m_repeatingWav, 1.0f);
        m_soundTimer = 0.0f;
    }
    orientation = m_before.Interpolate(m_after, m_time / m_duration);
}

bool FunctionTimedBlocker::Load(File& file)
{
    if (!FunctionBlocker::Load(file))
        return false;
    if (!file.GetFloat(m_openTime)) {
        file.ReportError("Expected open time.");
        return false;
    }
    return true;
}

}

#pragma once
#include "foundation/math/Orientation.h"
#include "scene/motion/Function.h"

#include <string>

namespace Tovu {

// A one-way movement from the before to the after placement over the
// duration, ticking the repeating sound on the way; on arrival it shakes the
// screen and plays the final sound once, then stays. Time 0 restarts it. A
// duration of 0 or less arrives at once.
class FunctionBlocker : public Function {
public:
    bool Load(File& file) override;
    void Recalc(Orientation& orientation) override;
    void SetTime(float seconds) override;

    bool IsFinished() const { return m_isFinished; }

protected:
    Orientation m_before;
    Orientation m_after;
    float m_duration = 0.0f;
    float m_soundTimer = 0.0f;
    bool m_isFinished = false;

private:
    // The configured sounds and their period, read on the first update and
    // kept from then on.
    bool m_hasSettings = false;
    float m_soundPeriod = 0.0f;
    std::string m_repeatingWav;
    std::string m_finalWav;
};

// A blocker that also reads how long it stays open. The movement holds at
// its end like a plain blocker's; the open time is kept but does not send
// it back.
class FunctionTimedBlocker : public FunctionBlocker {
public:
    bool Load(File& file) override;

    float GetOpenTime() const { return m_openTime; }

private:
    float m_openTime = 0.0f;
};

}

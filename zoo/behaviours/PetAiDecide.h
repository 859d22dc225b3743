#pragma once
#include "zoo/behaviours/PetAi.h"

namespace Tovu {

// STAND-IN for the pet's ranked decision until it is built: it waits for
// its delay and then leaves the pet standing where it is, choosing nothing.
// The real decision, once its delay is over, ranks what the pet could do
// and switches to the winner.
class PetAiDecide : public PetAi {
public:
    // Seconds to wait before deciding; set before the decision starts.
    void SetDelay(float seconds) { m_delay = seconds; }
    float GetDelay() const { return m_delay; }
    // Whether the delay has passed since the decision started.
    bool IsDue() const { return m_elapsed > m_delay; }

    void OnActivated() override;
    void Update() override;
    // Anything is better than waiting to decide.
    bool IsBetterTarget(GameObject* object) override;

private:
    float m_delay = 0;
};

// STAND-IN for the dinosaurs' decision until it is built.
class DinoDecide : public PetAiDecide {};

}

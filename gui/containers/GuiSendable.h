#pragma once
#include "gui/containers/GuiComposite.h"

namespace Tovu {

// A composite that flies to a target place and bounces on arrival: it
// moves in a straight line for the given time, then (when the flight had
// an upward or downward part) rises at "tile-bounce-vel" rows a second for
// a random time between "tile-bounce-time" and 1.5 times it, falls back for
// as long and snaps to the target. A flight along its row ends without the
// bounce, where the last step left it. It moves only while it is drawn, by
// the engine's frame time; the last step of a stage is not shortened, so it
// may overshoot by part of a step.
class GuiSendable : public GuiComposite {
public:
    GuiSendable();
    ~GuiSendable() override;

    // The motion step, then the children.
    void Draw() override;

    // x is the target column and y the target row (column first, unlike
    // positions). A time of 0 or less leaves the element where it is.
    void SendTo(float x, float y, float time);

    // 0 flying, 1 rising, 2 falling (or done, after a flight along the row),
    // 3 at rest at the target.
    int GetStage() const { return m_stage; }
    // Columns and rows per second of the current stage.
    void GetVelocity(float& column, float& row) const;

private:
    void Move();

    float m_timeLeft = 0.0f;
    float m_targetX = 0.0f;
    float m_targetY = 0.0f;
    float m_columnVel = 0.0f;
    float m_rowVel = 0.0f;
    int m_stage = 0;
    float m_bounceTime = 0.0f;
};

}

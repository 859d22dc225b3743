/*
 * Moves a container a little each time it is drawn. SendTo sets the stage, the time left and a
 * velocity; Draw then calls Move, which advances by the frame time and changes stage when the time
 * runs out, before the children are drawn in their new place.
 */
#include "gui/containers/GuiSendable.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

#include <cstdlib>

namespace Tovu {

GuiSendable::GuiSendable() = default;

GuiSendable::~GuiSendable() = default;

void GuiSendable::Draw()
{
    Move();
    GuiComposite::Draw();
}

void GuiSendable::SendTo(float x, float y, float time)
{
    m_stage = 0;
    m_timeLeft = time;
    m_targetX = x;
    m_targetY = y;
    m_columnVel = 0.0f;
    m_rowVel = 0.0f;
    // Without time to fly there is no motion, and nothing to divide by.
    if (time > 0.0f) {
        float top = 0.0f;
        float left = 0.0f;
        GetLocalPos(top, left);
        // From column 4 to column 10 in 2 seconds gives 3 columns a second.
        m_columnVel = (x - left) / time;
        m_rowVel = (y - top) / time;
    }
}

void GuiSendable::GetVelocity(float& column, float& row) const
{
    column = m_columnVel;
    row = m_rowVel;
}

void GuiSendable::Move()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // Both values are read once, on the first call, and kept for all elements.
    static const float s_bounceVel = engine->GetConfigFloat("tile-bounce-vel");
    static const float s_bounceTime = engine->GetConfigFloat("tile-bounce-time");
    if (m_timeLeft <= 0.0f || m_stage > 2)
        return;
    float top = 0.0f;
    float left = 0.0f;
    GetLocalPos(top, left);
    const float dt = engine->GetDeltaTime();
    m_timeLeft -= dt;
    left += dt * m_columnVel;
    top += dt * m_rowVel;
    if (m_timeLeft <= 0.0f) {
        ++m_stage;
        if (m_stage == 1) {
            if (m_rowVel != 0.0f) {
                // Rows grow downward, so a negative velocity rises.
                m_rowVel = -s_bounceVel;
                m_columnVel = 0.0f;
                const double r = std::rand() / (RAND_MAX + 1.0);
                // r runs from 0 to just under 1: a base of 0.2 with r at 0.5 gives 0.25 seconds.
                m_bounceTime = s_bounceTime + static_cast<float>(r) * 0.5f * s_bounceTime;
                m_timeLeft = m_bounceTime;
            } else {
                m_stage = 2;
            }
        } else if (m_stage == 2) {
            m_rowVel = s_bounceVel;
            m_columnVel = 0.0f;
            m_timeLeft = m_bounceTime;
        } else {
            // Stages end on whole frames, so the fall may not undo the rise exactly; the snap
            // removes the difference.
            left = m_targetX;
            top = m_targetY;
            m_timeLeft = 0.0f;
        }
    }
    SetLocalPos(top, left);
}

}

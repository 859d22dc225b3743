/*
 * Leaves fading billboards behind player 0 in a ring that is reused, never grown. Update ages the
 * elements before it drops a new one, so a fresh element starts with its full time. Without a
 * player the old ones still fade.
 */
#include "zoo/ambience/PlayerTrail.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/GameObject.h"
#include "zoo/lookup/ZooLookup.h"

namespace Tovu {

namespace {

// Time left doubles as alpha, which fits only while this is 1.
constexpr float kShowSeconds = 1.0f;
constexpr float kDropInterval = 0.05f;
constexpr float kDropRaise = 1.0f;

}

void TrailBillboard::Drop(const Orientation& at)
{
    m_bill.SetOrientation(at);
    m_timeLeft = kShowSeconds;
    m_isInactive = false;
}

void TrailBillboard::Age(float dt)
{
    if (m_isInactive)
        return;
    m_timeLeft -= dt;
    if (m_timeLeft <= 0) {
        m_timeLeft = 0;
        m_isInactive = true;
    }
}

bool PlayerTrail::Load()
{
    const std::string name = Engine()->GetConfigValue("pet-trail-bb");
    for (TrailBillboard& element : m_elements) {
        if (!element.GetBillBoard().Load(name))
            return false;
    }
    return true;
}

void PlayerTrail::Update()
{
    const float dt = Engine()->GetDeltaTime();
    for (TrailBillboard& element : m_elements)
        element.Age(dt);
    m_timer += dt;
    GameObject* player = GetPlayerObject(0);
    const Orientation* at = player ? player->GetOrientation() : nullptr;
    if (!at)
        return;
    // At 0.016 s a frame the timer reads 0.048 after three frames and 0.064 after four, so a
    // moving player drops every fourth frame.
    if (m_timer > kDropInterval && *at != m_lastOrientation) {
        m_timer = 0;
        m_lastOrientation = *at;
        // Only the copy is raised: m_lastOrientation must stay comparable with the player's own
        // placement, or a player standing still would keep dropping.
        Orientation raised = *at;
        VertexBase position = raised.GetVertex();
        position.y += kDropRaise;
        raised.SetVertex(position);
        m_elements[m_next].Drop(raised);
        m_next = (m_next + 1) % kNumElements;
    }
}

void PlayerTrail::Draw()
{
    SingleEngine* engine = Engine();
    TovuGL::SetDepthMask(false);
    for (TrailBillboard& element : m_elements) {
        if (!element.IsActive())
            continue;
        engine->PushColour(1, 1, 1, element.GetTimeLeft());
        TovuGL::PushMatrix();
        element.GetBillBoard().GetOrientation().Draw();
        element.GetBillBoard().Draw();
        TovuGL::PopMatrix();
        engine->PopColour();
    }
    TovuGL::SetDepthMask(true);
}

}

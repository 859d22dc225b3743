/*
 * Fades objects that would hide the keeper. A shared list holds each occluder from construction to
 * destruction, so that SetAllOpaque can clear all the marks at once. OnPlayerCollision marks an
 * occluder whose box the player meets, and Draw moves the alpha a little towards the marked state.
 * A collision never clears a mark, so an occluder fades back in only after SetAllOpaque or
 * SetOpaque(true).
 */
#include "zoo/houses/Occluder.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/CharacterGameObject.h"

#include <algorithm>

namespace Tovu {

namespace {

// Never destroyed: an occluder that outlives the program's static objects
// (one held by a singleton) still finds the list to leave.
std::vector<Occluder*>& Occluders()
{
    static std::vector<Occluder*>* s_occluders = new std::vector<Occluder*>;
    return *s_occluders;
}

}

Occluder::Occluder()
{
    SetDrawLast(true);
    Occluders().push_back(this);
}

Occluder::~Occluder()
{
    std::vector<Occluder*>& list = Occluders();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Occluder::SetOpaque(bool opaque)
{
    m_isTranslucent = !opaque;
}

void Occluder::SetAllOpaque()
{
    std::vector<Occluder*>& occluders = Occluders();
    for (size_t i = 0; i < occluders.size(); ++i)
        occluders[i]->SetOpaque(true);
}

const std::vector<Occluder*>& Occluder::GetAll()
{
    return Occluders();
}

void Occluder::SetBox(const BoundingBox& box)
{
    m_box = box;
    // The bounding sphere may come from the box, so it has to be worked out again for a new one.
    RecalcTransform(IdentityMatrix());
}

void Occluder::Draw()
{
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    if (m_isTranslucent) {
        // The alpha moves by the frame time and is held at its limit: from 0.35 with dt 0.1 and
        // m_minAlpha 0.3 it goes to 0.3, not 0.25.
        if (m_alpha > m_minAlpha)
            m_alpha = std::max(m_minAlpha, m_alpha - dt);
    } else if (m_alpha < 1.0f) {
        m_alpha = std::min(1.0f, m_alpha + dt);
    }
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetAlphaBlend();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(1, 1, 1, m_alpha);
    if (m_alpha > 0)
        SolidGameObject::Draw();
    engine->PopColour();
    TovuGL::Disable(TovuGL::Blend);
}

const BoundingSphere* Occluder::GetBoundingSphere()
{
    return &m_sphere;
}

void Occluder::RecalcTransform(const Matrix& parent)
{
    SolidGameObject::RecalcTransform(parent);
    const SharedPtr<SolidComponent> solid = GetSolid();
    if (solid)
        m_sphere = solid->GetBoundingSphere();
    // Without a solid, or with one whose sphere has no radius, the box supplies the sphere.
    if (!solid || m_sphere.GetRadius() == 0)
        m_sphere = m_box.GetBoundingSphere();
}

void Occluder::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player)
        return;
    const BoundingSphere* sphere = player->GetBoundingSphere();
    if (!sphere)
        return;
    // The test takes the box around the player's sphere, so it can succeed at a corner the sphere
    // itself does not reach.
    BoundingBox around;
    around.SetFromSphere(*sphere);
    if (around.Intersects(m_box))
        SetOpaque(false);
}

}

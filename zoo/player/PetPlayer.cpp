#include "zoo/player/PetPlayer.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "engine/core/SingleEngine.h"
#include "zoo/hud/Hud.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/takeables/PetTakeable.h"

#include <cstdio>

namespace Tovu {

namespace {

float DistanceBetween(GameObject* a, GameObject* b)
{
    return (a->GetPosition() - b->GetPosition()).Length();
}

}

PetPlayer::PetPlayer()
{
    SetId(kPlayerId);
}

PetPlayer::~PetPlayer()
{
    if (m_carried)
        m_carried->SetCarrier(nullptr);
}

void PetPlayer::Update()
{
    CharacterGameObject::Update();
    if (!m_atHand)
        return;
    static const float s_maxDistance = Singleton<SingleEngine>::Instance()->GetConfigFloat("can-carry-max-dist");
    const BoundingSphere* sphere = GetBoundingSphere();
    const float reach = (sphere ? sphere->GetRadius() : 0) + s_maxDistance;
    if (DistanceBetween(this, m_atHand.GetPtr()) > reach)
        m_atHand = SharedPtr<PetTakeable>();
}

void PetPlayer::OnObjectCollision(GameObject* other)
{
    if (other)
        other->OnPlayerCollision(this);
}

void PetPlayer::SetObjectAtHand(PetTakeable* object)
{
    if (!object || object == m_atHand.GetPtr() || !PetTakeable::IsTypeActivated(object->GetActivationType()))
        return;
    if (m_atHand && DistanceBetween(this, m_atHand.GetPtr()) <= DistanceBetween(this, object))
        return;
    m_atHand = SharedPtr<PetTakeable>(object);
    object->ShowNearMenu();
}

void PetPlayer::SetCarried(PetTakeable* object)
{
    if (!object) {
        m_carried = SharedPtr<PetTakeable>();
        Singleton<Hud>::Instance()->HideAll();
        return;
    }
    m_carried = SharedPtr<PetTakeable>(object);
    if (m_atHand.GetPtr() == object)
        m_atHand = SharedPtr<PetTakeable>();
    object->SetState(PetTakeable::kStateCarried);
    object->SetCarrier(this);
    object->ShowCarriedMenu();
}

void PetPlayer::DropCarried()
{
    // Held: the drop empties the slot.
    const SharedPtr<PetTakeable> carried = m_carried;
    if (carried)
        carried->Drop();
}

bool PetPlayer::DoAction()
{
    const SharedPtr<PetTakeable> carried = m_carried;
    if (carried)
        return carried->DoCarriedAction();
    const SharedPtr<PetTakeable> atHand = m_atHand;
    if (atHand)
        return atHand->DoTouchAction(this);
    return false;
}

void PetPlayer::ForgetObject(PetTakeable* object)
{
    if (!object)
        return;
    bool wasHeld = false;
    if (m_atHand.GetPtr() == object) {
        m_atHand = SharedPtr<PetTakeable>();
        wasHeld = true;
    }
    if (m_carried.GetPtr() == object) {
        m_carried = SharedPtr<PetTakeable>();
        object->SetCarrier(nullptr);
        wasHeld = true;
    }
    if (wasHeld)
        Singleton<Hud>::Instance()->HideAll();
}

void PetPlayer::SetMouseDown(bool isDown)
{
    if (isDown && !m_isMouseDown)
        m_isClickNew = true;
    m_isMouseDown = isDown;
}

void PetPlayer::ClickAt(const VertexBase& point, GameObject*)
{
    if (!m_isClickNew)
        return;
    m_isClickNew = false;
    std::printf("Mouse on the ground at %.2f, %.2f, %.2f.\n", point.x, point.y, point.z);
}

PetPlayer* GetPetPlayer()
{
    return dynamic_cast<PetPlayer*>(GetPlayerObject(0));
}

}

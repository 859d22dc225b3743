#include "zoo/houses/PetHouse.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/CharacterGameObject.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"


namespace Tovu {

namespace {

void ShowTopView()
{
    if (PetCamera* camera = dynamic_cast<PetCamera*>(GetPlayerCamera(0)))
        camera->SetTopView(true);
}

}

PetHouse::PetHouse()
{
    m_minAlpha = Singleton<SingleEngine>::Instance()->GetConfigFloat("pet-house-min-transluc");
}

PetHouse::~PetHouse() = default;

Occluder* PetHouse::GetNextStorey() const
{
    if (m_nextStoreyId < 0)
        return nullptr;
    return dynamic_cast<Occluder*>(Singleton<SingleEngine>::Instance()->GetGameObject(m_nextStoreyId).GetPtr());
}

void PetHouse::SetOpaque(bool opaque)
{
    Occluder::SetOpaque(opaque);
    // Up the chain without recursion. A chain has no more storeys than there
    // are occluders, so a walk that takes more steps goes round a loop: it
    // stops there, every storey of the loop passed.
    const size_t most = GetAll().size();
    const PetHouse* storey = this;
    for (size_t step = 0; step < most; ++step) {
        Occluder* next = storey->GetNextStorey();
        if (!next)
            return;
        PetHouse* house = dynamic_cast<PetHouse*>(next);
        if (!house) {
            next->SetOpaque(opaque);
            return;
        }
        house->Occluder::SetOpaque(opaque);
        storey = house;
    }
}

void PetHouse::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player)
        return;
    const BoundingSphere* sphere = player->GetBoundingSphere();
    if (!sphere || !m_box.IntersectsSphere(*sphere))
        return;
    if (Occluder* next = GetNextStorey())
        next->SetOpaque(false);
    ShowTopView();
}

PetDoorway::PetDoorway()
{
    SetDrawLast(true);
}

PetDoorway::~PetDoorway() = default;

}

/*
 * Runs the pencil as a carried tool that searches the keeper's room for a nameable object on each
 * update. The search leaves an id in m_targetId, and the label, the action and the menu look that
 * id up through GetTarget. Update redraws the menu when the presence of a target differs from what
 * the menu last showed.
 */
#include "zoo/pencil/Pencil.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "zoo/hud/Hud.h"
#include "zoo/player/PetPlayer.h"

namespace Tovu {

namespace {

// FindTarget passes over objects in these three states; an object in another state still
// qualifies.
bool IsSkipped(int state)
{
    return state == GameObject::kStateHidden || state == GameObject::kStateDying ||
           state == GameObject::kStateFrozen;
}

}

Pencil::Pencil()
{
    // The price is read once, when the first pencil is made, and shared by later ones. Truncation
    // drops the fraction: 49.9 sells for 49.
    static const int s_sellPrice = TruncateToInt(Engine()->GetConfigFloat("sell-pencil"));
    m_isNameable = false;
    m_description = Localise("pencil");
    m_sellPrice = s_sellPrice;
}

Pencil::~Pencil() = default;

PetTakeable* Pencil::GetTarget() const
{
    if (m_targetId == 0)
        return nullptr;
    // Looking the id up again gives null when the object has gone since the search, even though
    // m_targetId is still set.
    return dynamic_cast<PetTakeable*>(Engine()->GetGameObject(m_targetId).GetPtr());
}

bool Pencil::Load(File* file)
{
    // A missing solid does not fail the load: the pencil goes on without one, which is why Update
    // tests m_solid.
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(kSolidName);
    if (solid) {
        solid->SetName(kSolidName);
        SetSolid(solid);
    }
    Orientation orientation;
    if (!orientation.Load(*file)) {
        file->ReportError("Expected pencil orientation");
        return false;
    }
    SetOrientation(orientation);
    return true;
}

bool Pencil::Save(File* file)
{
    return SaveOrientation(file);
}

void Pencil::Update()
{
    PetTakeableComp::Update();
    // Twice a frame: the pencil turns twice as fast as its solid says.
    if (m_solid)
        m_solid->Update();
    FindTarget();
    // The keeper's HUD follows the label.
    const bool hasTarget = m_targetId != 0;
    // ShowCarriedMenu brings the flag up to date, so the menu is rebuilt once per change and not
    // on each frame.
    if (hasTarget != m_isMenuForTarget && dynamic_cast<PetPlayer*>(GetCarrier()))
        ShowCarriedMenu();
}

void Pencil::ShowCarriedMenu()
{
    m_isMenuForTarget = GetTarget() != nullptr;
    Hud* hud = Singleton<Hud>::Instance();
    hud->HideAll();
    hud->SetButton(0, GetActionText(), SharedPtr<PetCommand>(new CarriedActionCommand));
}

void Pencil::FindTarget()
{
    // Cleared before the tests below, so that a pencil put down or outside a level is left without
    // a target.
    m_targetId = 0;
    Level* level = GetLevel();
    GameObject* carrier = GetCarrier();
    if (GetState() != kStateCarried || !carrier || !level)
        return;
    const VertexBase from = carrier->GetPosition();
    // Starting at the reach makes one comparison serve as limit and as minimum: of objects at 3.0,
    // 2.5 and 1.2 the first is refused, the second taken, and the third replaces it.
    float nearest = kReach;
    for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), level->GetRoomId())) {
        PetTakeable* object = dynamic_cast<PetTakeable*>(entry.second.GetPtr());
        if (!object || !object->IsNameable() || IsSkipped(object->GetState()))
            continue;
        const float distance = (object->GetPosition() - from).Length();
        // Only a strictly nearer object replaces the choice: of two at the
        // same distance the lower id stays.
        if (distance < nearest) {
            nearest = distance;
            m_targetId = object->GetId();
        }
    }
}

bool Pencil::DoCarriedAction()
{
    if (GetTarget())
        return true;
    return PetTakeableComp::DoCarriedAction();
}

std::string Pencil::GetActionText()
{
    // Asks for the target again and does not rely on m_isMenuForTarget, which tells what the last
    // menu showed.
    return Localise(GetTarget() ? "$$$80" : "$$$61");
}

}

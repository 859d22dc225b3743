#include "zoo/takeables/PetTakeable.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "scene/shadows/Shadow.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace Tovu {

namespace {

constexpr int kNearMenuTutorialFlag = 1;
// A floor this little below a resting object still holds it; one above it
// holds it up to this height over it, as the controller's floor search
// reaches.
constexpr float kHeldBelow = 0.05f;
constexpr float kHeldAbove = 1.0f;
// The landing height of a fall with no floor below.
constexpr float kNoFloor = -1000.0f;

std::set<std::string>& ActivatedTypes()
{
    static std::set<std::string> s_types;
    return s_types;
}

// Calls the operation on every takeable of the room, in id order, each held
// during its call: a call may take objects out of the room.
void ForEachTakeableInRoom(int levelId, int roomId, const std::function<void(PetTakeable*)>& operation)
{
    std::vector<SharedPtr<GameObject>> objects;
    for (const auto& entry : Engine()->GetGameObjectsInRoom(levelId, roomId))
        objects.push_back(entry.second);
    for (const SharedPtr<GameObject>& object : objects) {
        if (PetTakeable* takeable = dynamic_cast<PetTakeable*>(object.GetPtr()))
            operation(takeable);
    }
}

constexpr int kGatheredFloors = 48;
constexpr int kGatheredWalls = 16;
// The ground's walls and those of a few fences or blocks around.
constexpr int kGatheredWallsWithVolumes = 128;

void ForEachTakeableNear(PetTakeable* object, const std::function<void(PetTakeable*)>& operation)
{
    if (!object || !object->GetLevel())
        return;
    ForEachTakeableInRoom(object->GetLevel()->GetId(), object->GetRoomId(), operation);
}

}

PetTakeable::PetTakeable()
{
    // Room for the floors and walls of the ground near the object and of
    // what it lies on, so that the first gatherings, made when a block
    // lands nearby or a pet walks off, do not allocate in the frames of a
    // running zoo.
    m_heights.Reserve(kGatheredFloors, kGatheredWalls);
    m_allHeights.Reserve(kGatheredFloors, kGatheredWallsWithVolumes);
}

PetTakeable::~PetTakeable()
{
    // The keeper carrying this object must not keep pointing at it.
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier))
        player->LoseCarried(this);
}

void PetTakeable::BeEaten(GameObject*)
{
    SetState(kStateHidden);
    // Whatever the keeper was about to pick up or was carrying is gone.
    if (PetPlayer* player = GetPetPlayer())
        player->ForgetObject(this);
}

void PetTakeable::Drop()
{
    m_isHeightsRefreshWanted = true;
    SetState(kStateDropped);
    // Off and on again: the fall starts afresh, at a vertical speed of 0.
    SetFalling(false);
    SetFalling(true);
    // Fall speeds count downwards: the object first rises a little.
    SetVerticalVel(-1.0f);
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier))
        player->SetCarried(nullptr);
    SetCarrier(nullptr);
}

bool PetTakeable::DoCarriedAction()
{
    PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier);
    // Nothing is let go in mid-air.
    if (player && !player->IsFalling())
        player->DropCarried();
    return true;
}

bool PetTakeable::DoTouchAction(PetPlayer* player)
{
    if (player)
        player->SetCarried(this);
    return true;
}

std::string PetTakeable::GetActionText()
{
    if (GetState() == kStateCarried)
        return Localise("$$$64");
    return GetPickUpText();
}

void PetTakeable::ShowNearMenu()
{
    if (!IsTypeActivated(GetActivationType()))
        return;
    Singleton<Tutorial>::Instance()->ShowOnce(
        Localise("When you stand near an item you can pick up, you will see a big orange arrow above it!"),
        kNearMenuTutorialFlag);
    Hud* hud = Singleton<Hud>::Instance();
    hud->HideAll();
    hud->SetButton(0, GetActionText(), SharedPtr<PetCommand>(new ActionCommand));
}

void PetTakeable::ShowCarriedMenu()
{
    Hud* hud = Singleton<Hud>::Instance();
    hud->HideAll();
    hud->SetButton(0, Localise("drop"), SharedPtr<PetCommand>(new DropCommand));
}

void PetTakeable::OnRoomChanged()
{
    m_isHeightsRefreshWanted = true;
    if (m_shadow)
        m_shadow->Invalidate();
}

std::string PetTakeable::GetActivationType()
{
    return GetTypeName();
}

std::string PetTakeable::GetDisplayName()
{
    return m_description;
}

int PetTakeable::GetSellPrice()
{
    return m_sellPrice;
}

void PetTakeable::FollowCarrier()
{
    if (!m_carrier || !m_carrier->GetOrientation())
        return;
    Orientation above = *m_carrier->GetOrientation();
    above.SetVertex(above.GetVertex() + VertexBase(0, kCarryHeight, 0));
    SetOrientation(above);
}

void PetTakeable::Update()
{
    Npc::Update();
    UpdateCarried();
}

void PetTakeable::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player || GetState() == kStateCarried)
        return;
    PetPlayer* keeper = dynamic_cast<PetPlayer*>(player);
    if (keeper && !keeper->GetCarried())
        keeper->SetObjectAtHand(this);
}

void PetTakeable::OnRoomEntry()
{
    m_dropTimer = 0;
    m_isHeightsRefreshWanted = true;
    RefreshHeightsNow();
}

void PetTakeable::RefreshHeights()
{
    if (GetState() == kStateCarried)
        return;
    if (!m_isHeightsRefreshWanted) {
        // Lying on an object, or falling from one, the object is gathered
        // again each frame, since what it lies on may walk away without
        // telling the room.
        if (IsFalling() || (IsAtRest() && !IsOnRoomFloor())) {
            FreeMovingGameObject::RefreshHeights();
            FallWhenUnheld();
        } else {
            RecalcCollisionVolume();
        }
        return;
    }
    // Gathered again even where the object has not moved: what it stood on
    // may have gone.
    m_lastGatherX = 1000;
    FreeMovingGameObject::RefreshHeights();
    m_isHeightsRefreshWanted = false;
    SetFalling(true);
}

bool PetTakeable::IsAtRest() const
{
    const int state = GetState();
    return (state == 0 || state == kStateDropped) && !IsFalling();
}

void PetTakeable::FallWhenUnheld()
{
    if (!IsAtRest())
        return;
    const VertexBase at = GetPosition();
    const HeightWallSet* heights = GetHeights();
    if (heights->GetHeightPolyBetween(at.x, at.y + kHeldAbove, at.y - kHeldBelow, at.z))
        return;
    const HeightPoly* below = heights->GetHeightPolyBelow(at.x, at.y, at.z);
    const float landing = below ? below->GetY(at.x, at.z) : kNoFloor;
    // Already at the bottom of the world, where a fall with no floor ends:
    // a fall would land at once, and again every frame.
    if (!(at.y - landing > kHeldBelow))
        return;
    SetFalling(true);
    SetFallStartHeight(at.y);
    SetLandingHeight(landing);
}

bool PetTakeable::IsOnRoomFloor()
{
    const VertexBase at = GetPosition();
    return m_heights.GetHeightPolyBetween(at.x, at.y + kHeldAbove, at.y - kHeldBelow, at.z) != nullptr;
}

void PetTakeable::RecalcCollisionVolume()
{
    if (GetState() == kStateCarried)
        return;
    CharacterGameObject::RecalcCollisionVolume();
}

void PetTakeable::DrawShadow()
{
    if (GetState() == kStateCarried)
        return;
    CharacterGameObject::DrawShadow();
}

void PetTakeable::OnAddToLevel(Level*)
{
    if (!IsShopMode())
        return;
    std::printf("Adding to level, ID is %d\n", GetId());
    if (GetId() == -1) {
        static const int s_lower = TruncateToInt(Engine()->GetConfigFloat("lower-shop"));
        static const int s_upper = TruncateToInt(Engine()->GetConfigFloat("upper-shop"));
        const int id = FindFreeGameObjectId(s_lower, s_upper);
        if (id == 0) {
            // Id 0 would replace another object of the same plight; the
            // object stays out of the game instead.
            Engine()->ReportError("No free game object id for a bought item.");
            SetState(kStateHidden);
            return;
        }
        SetId(id);
    }
    if (PetPlayer* player = GetPetPlayer())
        player->SetCarried(this);
}

void PetTakeable::SetCarrier(GameObject* carrier)
{
    // A keeper that no longer carries the object forgets it, so that the
    // object and its carrier always point at each other or not at all.
    if (m_carrier && m_carrier != carrier) {
        if (PetPlayer* previous = dynamic_cast<PetPlayer*>(m_carrier))
            previous->LoseCarried(this);
    }
    if (!carrier) {
        m_carrier = nullptr;
        SetDrawLast(false);
        return;
    }
    m_carrier = carrier;
    OnPickedUp();
    // A carried object obstructs nothing.
    m_collisionVolume.Clear();
    TellRoomChanged();
    SetDrawLast(true);
}

void PetTakeable::UpdateCarried()
{
    const int state = GetState();
    if (state == kStateCarried) {
        PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier);
        if (player && player->GetCarried() == this) {
            m_dropTimer = 0;
            FollowCarrier();
        }
    } else if (state == kStateDropped) {
        m_dropTimer += Engine()->GetDeltaTime();
        if (m_dropTimer > kDropTime)
            SetState(0);
    }
}

std::string PetTakeable::GetPickUpText()
{
    return Localise("pick up") + " " + GetDisplayName();
}

bool PetTakeable::SaveOrientation(File* file)
{
    return m_orientation.Save(*file);
}

bool PetTakeable::LoadOrientation(File* file)
{
    Orientation orientation;
    if (!orientation.Load(*file)) {
        file->ReportError("Failed to load PetTakeable OR");
        return false;
    }
    SetOrientation(orientation);
    return true;
}

void PetTakeable::ClearActivatedTypes()
{
    ActivatedTypes().clear();
}

void PetTakeable::ActivateType(const std::string& name)
{
    ActivatedTypes().insert(name);
}

bool PetTakeable::IsTypeActivated(const std::string& name)
{
    return IsDemoMode() || ActivatedTypes().count(name) != 0;
}

const std::set<std::string>& PetTakeable::GetActivatedTypes()
{
    return ActivatedTypes();
}

bool PetTakeable::SaveActivatedTypes(File* file)
{
    const std::set<std::string>& types = ActivatedTypes();
    bool isWritten = file->WriteInteger(static_cast<int>(types.size()));
    for (const std::string& name : types)
        isWritten = isWritten && file->Write(name);
    return isWritten;
}

bool PetTakeable::LoadActivatedTypes(File* file)
{
    std::set<std::string>& types = ActivatedTypes();
    types.clear();
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of activated types");
        return false;
    }
    if (count < 0) {
        file->ReportError("Bad number of activated types");
        return false;
    }
    // Names are read one at a time, so a huge count only runs into the end
    // of the file.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(name)) {
            file->ReportError("Expected activated type name");
            return false;
        }
        types.insert(name);
    }
    return true;
}

void PetTakeable::TellRoomChanged()
{
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!level)
        return;
    ForEachTakeableInRoom(level->GetId(), level->GetRoomId(), [](PetTakeable* t) { t->OnRoomChanged(); });
}

void PetTakeable::TellRoomFoodPlaced(PetTakeable* food)
{
    ForEachTakeableNear(food, [food](PetTakeable* t) { t->OnFoodPlaced(food); });
}

void PetTakeable::TellRoomGateChanged(PetTakeable* gate)
{
    ForEachTakeableNear(gate, [gate](PetTakeable* t) { t->OnGateChanged(gate); });
}

void PetTakeable::TellRoomOrganPlayed(PetTakeable* organ)
{
    ForEachTakeableNear(organ, [organ](PetTakeable* t) { t->HearMusic(organ); });
}

bool PetTakeable::ActionCommand::Do()
{
    PetCommand::Do();
    Singleton<Hud>::Instance()->HideAll();
    if (PetPlayer* player = GetPetPlayer())
        player->DoAction();
    return false;
}

bool PetTakeable::CarriedActionCommand::Do()
{
    PetCommand::Do();
    if (PetPlayer* player = GetPetPlayer())
        player->DoAction();
    return false;
}

bool PetTakeable::DropCommand::Do()
{
    PetCommand::Do();
    if (PetPlayer* player = GetPetPlayer())
        player->DropCarried();
    return false;
}

void SnapOrientation(Orientation& orientation)
{
    orientation.SetVertex(VertexBase(std::round(orientation.GetX()), orientation.GetY(), std::round(orientation.GetZ())));
    orientation.SetYRot(std::round(orientation.GetYRot() / 90.0f) * 90.0f);
}

}

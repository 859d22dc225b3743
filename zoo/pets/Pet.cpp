#include "zoo/pets/Pet.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "scene/characters/Character.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/objects/Portal.h"
#include "zoo/behaviours/PetAi.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/behaviours/PetAiGoTo.h"
#include "zoo/blocks/Grave.h"
#include "zoo/food/PetFood.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/food/PetTree.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetContact.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr const char* kDecideName = "pet-ai-decide";
constexpr const char* kEggName = "pet-ai-egg";
constexpr float kCarriedSpinRate = 90;
constexpr float kCarnivoreNoticeDistance = 80;
// Seconds at a stage before a fed pet may lay an egg.
constexpr float kLayEggStageTime = 120;
constexpr int kEatTutorialFlag = 4;
constexpr int kEggTutorialFlag = 8;
constexpr int kInfoTutorialFlag = 9;
// What a pet notices in a crowd: a dinosaur notices every pet of the room.
constexpr size_t kNearbyRoom = 2048;
// Contact shapes of the pets met at once in a crowd: a wall and a top each.
constexpr int kContactsHeld = 64;
// The volumes a pet meets at once: a house and a fence, a graveyard.
constexpr size_t kVolumesRoom = 256;
// Links of a pet's heights: the room's pieces near it and the volumes.
constexpr int kLinksRoom = 256 + static_cast<int>(kVolumesRoom);

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

void PlayEffect(const char* name)
{
    SingleSoundFxManager::Instance()->PlayWav(name, 1.0f);
}

// The sphere's centre, or the position when the object has no sphere.
VertexBase CentreOf(GameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

// Exactly the same placement.
bool IsSamePlace(const Orientation& a, const Orientation& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetZ() == b.GetZ() && a.GetXRot() == b.GetXRot() &&
           a.GetYRot() == b.GetYRot() && a.GetZRot() == b.GetZRot();
}

// The kinds of object a pet takes notice of.
bool IsNoticeable(GameObject* object)
{
    return dynamic_cast<Pet*>(object) || dynamic_cast<PetPlayer*>(object) || dynamic_cast<PetFood*>(object) ||
           dynamic_cast<PetTree*>(object) || dynamic_cast<PetHouse*>(object) || dynamic_cast<PetBlock*>(object);
}

// What the tutorial box says when a pet has been eaten, by the herbivores
// left, the eater's count of pets eaten and the count eaten by all.
std::string EatenText(int herbivoresLeft, int eaterCount, int allCount, bool* isGameOver)
{
    *isGameOver = herbivoresLeft <= 0;
    if (herbivoresLeft >= 2) {
        if (eaterCount > 1) {
            std::string text = Localise("That dinosaur just ate another pet!");
            if (eaterCount > 2)
                text += Localise(" Do something to save your pets!");
            return text + "*";
        }
        if (allCount > 1)
            return Localise("Another one of your pets just got eaten!*");
        return Localise("A dinosaur just ate one of your pets!*");
    }
    if (herbivoresLeft == 1) {
        if (eaterCount > 1)
            return Localise("That dinosaur just ate another pet! Now you only have one pet left!*");
        if (allCount > 1)
            return Localise("Another one of your pets just got eaten! Now you only have one pet left!*");
        return Localise("Oh no! A dinosaur just ate one of your pets! Now you only have one pet left!*");
    }
    if (allCount > 1)
        return Localise("Your last pet got eaten!@I don't think you are very good at looking after your "
                        "pets!*@I'm sure you will improve though..*");
    return Localise("Your pet got eaten!@I don't think you are very good at looking after your pets!*@I'm "
                    "sure you will improve though..*");
}

}

int Pet::s_herbivores = 0;
std::vector<SharedPtr<Pet>> Pet::s_fleeList;
int Pet::s_carnivores = 0;
int Pet::s_eatenByDinos = 0;
unsigned Pet::s_countGeneration = 0;

Pet::Pet()
{
    m_behaviours[kEggName] = SharedPtr<Behaviour>(new PetAiEgg);
    m_eggBehaviour = m_behaviours[kEggName].GetPtr();
    m_behaviours["pet-ai-eat"] = SharedPtr<Behaviour>(new PetAiEat);
    m_eatBehaviour = m_behaviours["pet-ai-eat"].GetPtr();
    m_behaviours["sleep"] = SharedPtr<Behaviour>(new PetAiSleep);
    m_behaviours["pet-ai-eaten"] = SharedPtr<Behaviour>(new PetAiEaten);
    m_behaviours["pet-ai-lay-egg"] = SharedPtr<Behaviour>(new PetAiLayEgg);
    m_behaviours["pet-ai-set-task"] = SharedPtr<Behaviour>(new PetAiSetTask);
    m_behaviours["pet-ai-avoid"] = SharedPtr<Behaviour>(new PetAiAvoidObstacle);
    m_behaviours["gotosleep"] = SharedPtr<Behaviour>(new PetAiGoToSleep);
    m_behaviours["wakeup"] = SharedPtr<Behaviour>(new PetAiWakeUp);
    m_behaviours["turn"] = SharedPtr<Behaviour>(new PetAiTurn);
    m_behaviours["ai-follow2"] = SharedPtr<Behaviour>(new PetAiFollow2);
    m_behaviours["ai-flee2"] = SharedPtr<Behaviour>(new PetAiFlee2);
    m_fleeBehaviour = m_behaviours["ai-flee2"].GetPtr();
    m_behaviours["ai-forage2"] = SharedPtr<Behaviour>(new PetAiForage2);
    m_behaviours["dino-follow"] = SharedPtr<Behaviour>(new PetAiDinoFollow);
    // Room for what a pet notices in a lively zoo, so that noticing does
    // not allocate as the pet walks about.
    m_nearby.reserve(kNearbyRoom);
    m_volumeOwners.reserve(kVolumesRoom);
    m_isEgg = true;
    SwitchBehaviour(kEggName, nullptr);
    std::printf("%s ReDecide: go back to decide state\n", GetDebugName().c_str());
    m_stars.Load("pet-stars-explode.txt");
    static const float s_notVisiblePeriod = Config("pet-nif-update-time");
    m_notVisiblePeriod = s_notVisiblePeriod;
    SetDrawFirst(true);
}

Pet::~Pet()
{
    // The behaviours go with the map; none must be left attached.
    SetBehaviour(nullptr);
    PetRoomIndex::OnPetGone(this);
}

void Pet::ReDecide(float delay)
{
    m_isDecisionPending = true;
    if (PetAiDecide* decide = dynamic_cast<PetAiDecide*>(GetNamedBehaviour(kDecideName).GetPtr()))
        decide->SetDelay(delay);
}

void Pet::Decide()
{
    SwitchBehaviour(kDecideName, nullptr);
}

void Pet::Draw()
{
    TovuGL::PushAttrib(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::PushMatrix();
    m_orientation.Draw();
    if (const SharedPtr<Pet> eater = GetEatenBy()) {
        static const float s_eatenAdjust = Config("eaten-height-adjust");
        static const float s_dinoAdjust = Config("eaten-dino-height-adjust");
        TovuGL::Translate(0, (1 - m_size) * s_eatenAdjust + eater->GetSize() * s_dinoAdjust, 0);
    }
    Engine()->PushColour(m_tintR, m_tintG, m_tintB, 1);
    TovuGL::Scale(m_size, m_size, m_size);
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->Draw();
    Engine()->PopColour();
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
    if (GetBehaviour())
        GetBehaviour()->Draw();
}

void Pet::Update()
{
    const float dt = Engine()->GetDeltaTime();
    if (m_taskId != 0) {
        const SharedPtr<GameObject> task = GetTask();
        if (task && task->GetRoomId() != GetRoomId())
            Engine()->SetGameObjectRoom(m_taskId, GetRoomId());
    }
    if (m_carrier) {
        Orientation spun = m_orientation;
        spun.SetYRot(spun.GetYRot() + kCarriedSpinRate * dt);
        SetOrientation(spun);
        UpdateCarried();
        return;
    }
    if (m_stats) {
        m_stats->timeSinceLastMeal += dt;
        m_stats->secondTimer += dt;
        m_stats->thirdTimer += dt;
    }
    m_timeAtStage += dt;
    m_dropTimer += dt;
    // Out of sight the rest runs once a period, with one frame's time.
    if (!IsSeen()) {
        m_notVisibleCountdown -= dt;
        if (m_notVisibleCountdown > 0)
            return;
    }
    m_notVisibleCountdown = m_notVisiblePeriod;
    const int state = GetState();
    if (m_isDecisionPending && state != kStateBeingEaten && state != kStateHidden) {
        m_isDecisionPending = false;
        Decide();
    }
    m_headingInterpolator.Update(this);
    if (m_isAsleep) {
        if (GetBehaviour()) {
            GetBehaviour()->SetNpc(this);
            GetBehaviour()->Update();
        }
        for (const SharedPtr<Character>& mesh : m_meshes)
            mesh->Update();
        return;
    }
    PetTakeable::Update();
}

void Pet::OnAddToLevel(Level* level)
{
    // The takeables' handling: only in the shop.
    PetTakeable::OnAddToLevel(level);
}

void Pet::OnPlayerCollision(CharacterGameObject* player)
{
    if (GetState() == kStateDropped)
        return;
    PetTakeable::OnPlayerCollision(player);
}

void Pet::OnObjectCollision(GameObject* other)
{
    if (m_isEgg || !other)
        return;
    if (dynamic_cast<Portal*>(other)) {
        other->OnObjectCollision(this);
        return;
    }
    // A pet about to lay its egg stays at it: the touch of a fruit comes
    // with every collision pass, and deciding again (for the egg, once
    // more) would start the wait anew each time.
    if (dynamic_cast<PetFood*>(other) && other->GetState() != kStateFrozen && !IsLayingEgg())
        ReDecide(0.1f);
}

void Pet::SetOrientation(const Orientation& orientation)
{
    CharacterGameObject::SetOrientation(orientation);
}

void Pet::RecalcTransform(const Matrix& parent)
{
    PetTakeableMesh::RecalcTransform(parent);
    PetRoomIndex::OnPetMoved(this);
}

void Pet::SetState(int state)
{
    PetTakeableMesh::SetState(state);
    if (state == kStateHidden)
        LetGoOfTargets();
}

void Pet::OnLevelGone()
{
    PetTakeableMesh::OnLevelGone();
    LetGoOfTargets();
    LeaveCount();
    // The volumes linked go with their objects.
    m_volumeOwners.clear();
    m_reservedRoom = nullptr;
}

void Pet::LeaveCount()
{
    if (m_countedGeneration == s_countGeneration) {
        if (m_counted == Counted::kCarnivore)
            --s_carnivores;
        else if (m_counted == Counted::kHerbivore)
            --s_herbivores;
    }
    m_counted = Counted::kNone;
}

void Pet::LetGoOfTargets()
{
    for (const auto& entry : m_behaviours) {
        entry.second->SetTarget(SharedPtr<GameObject>());
        if (PetAiDecide* decide = dynamic_cast<PetAiDecide*>(entry.second.GetPtr()))
            decide->ForgetChoice();
    }
}

void Pet::CullAndDraw(Frustum* frustum)
{
    TovuGL::PushMatrix();
    PetTakeableMesh::CullAndDraw(frustum);
    m_stars.Draw();
    TovuGL::PopMatrix();
}

void Pet::RecalcCollisionVolume()
{
    m_isVolumeStale = true;
}

HeightWallSet* Pet::GetCollisionVolume()
{
    HeightWallSet* volume = PetTakeableMesh::GetCollisionVolume();
    if (volume && m_isVolumeStale)
        PlaceCollisionVolume();
    return volume;
}

bool Pet::GetCollisionBox(BoundingBox& box)
{
    if (!PetTakeableMesh::GetCollisionVolume())
        return false;
    if (m_isVolumeStale && m_volumeSolid == m_collisionSolid.GetPtr() && GetState() != kStateCarried &&
        m_volumeShape.GetXMin() <= m_volumeShape.GetXMax()) {
        const float x = m_orientation.GetX();
        const float y = m_orientation.GetY();
        const float z = m_orientation.GetZ();
        box = BoundingBox(x + m_volumeShape.GetXMin(), x + m_volumeShape.GetXMax(), y + m_volumeShape.GetYMin(),
                          y + m_volumeShape.GetYMax(), z + m_volumeShape.GetZMin(), z + m_volumeShape.GetZMax());
        return true;
    }
    box = GetCollisionVolume()->GetBox();
    return true;
}

void Pet::PlaceCollisionVolume()
{
    m_isVolumeStale = false;
    // Where the pet has not moved, its volume is the one worked out last
    // (unless carrying emptied it, or the solid changed).
    const bool isUnmoved = m_volumeSolid == m_collisionSolid.GetPtr() && IsSamePlace(m_volumeOrientation, m_orientation);
    if (isUnmoved && (m_collisionVolume.GetNumWallPolys() > 0 || m_collisionVolume.GetNumHeightPolys() > 0))
        return;
    PetTakeableMesh::RecalcCollisionVolume();
    m_volumeSolid = m_collisionSolid.GetPtr();
    m_volumeOrientation = m_orientation;
    const BoundingBox& box = m_collisionVolume.GetBox();
    const float x = m_orientation.GetX();
    const float y = m_orientation.GetY();
    const float z = m_orientation.GetZ();
    m_volumeShape = BoundingBox(box.GetXMin() - x, box.GetXMax() - x, box.GetYMin() - y, box.GetYMax() - y,
                                box.GetZMin() - z, box.GetZMax() - z);
}

void Pet::ReserveHeights(const Level& level)
{
    VisibleGameObject::ReserveHeights(level);
    // The room's floors and walls and the volumes met are linked, not held.
    m_allHeights.ReserveLinks(kLinksRoom);
    m_allHeights.Reserve(kContactsHeld, kContactsHeld);
}

void Pet::RefreshHeights()
{
    Level* level = GetLevel();
    if (!level || GetState() == kStateCarried)
        return;
    RecalcCollisionVolume();
    // A solid the volume was never worked out for (a pet new to the room, or
    // one that has grown) gets it now, in the frame it came, rather than
    // when another pet first comes near: making it makes its lists.
    if (m_collisionSolid && m_volumeSolid != m_collisionSolid.GetPtr())
        GetCollisionVolume();
    // The room's floors and walls near the pet (gathered again once it has
    // moved), then the volumes of what it touches. A pet is not set falling
    // by a change in the room: its controller steps it down.
    const BoundingSphere* mine = GetCollisionSphere();
    if (mine)
        GatherRoomHeights(*level, *mine);
    // Once for each room: the room's size does not change.
    if (level->GetCurrentRoom() != m_reservedRoom) {
        m_reservedRoom = level->GetCurrentRoom();
        ReserveHeights(*level);
    }
    // What the pet moves on: the room's pieces near it and the volumes of
    // what it touches that is not a pet, read where they lie, then what it
    // meets of other pets, made here.
    m_allHeights.Clear();
    m_allHeights.Link(m_heights);
    m_volumeOwners.clear();
    if (!mine)
        return;
    // Only the objects whose spheres meet the pet's, from the room index, in
    // the id order of the room: in a crowded room a walk over all of them
    // for every pet would cost more than the rest of the frame.
    const PetRoomIndex::Meeting& meeting = PetRoomIndex::FindMeeting(level->GetId(), GetRoomId(), *mine);
    for (GameObject* object : meeting.others) {
        if (!object->IsVisible() || object->GetState() == kStateHidden)
            continue;
        if (const HeightWallSet* volume = static_cast<VisibleGameObject*>(object)->GetCollisionVolume()) {
            m_volumeOwners.push_back(SharedPtr<GameObject>(object));
            m_allHeights.Link(*volume);
        }
    }
    // Other pets move nearly every frame: their polygons, copied, would be
    // copied again every frame by every pet near them. A contact shape of a
    // wall and a top takes their place.
    const BoundingSphere* body = GetBoundingSphere();
    const float radius = body ? body->GetRadius() : 0;
    for (Pet* pet : meeting.pets) {
        if (pet == this || !pet->IsVisible() || pet->GetState() == kStateHidden)
            continue;
        // A carnivore walks into its prey.
        if (m_isCarnivore && !pet->IsCarnivore())
            continue;
        BoundingBox box;
        if (pet->GetCollisionBox(box))
            AddPetContact(m_orientation.GetX(), m_orientation.GetZ(), radius, box, m_allHeights);
    }
}

void Pet::OnHitGround()
{
    if (m_isEgg && GetState() == kStateDropped)
        Hatch();
}

void Pet::SetTarget(GameObject* target)
{
    if (GetBehaviour())
        GetBehaviour()->SetTarget(SharedPtr<GameObject>(target));
}

void Pet::BeEaten(GameObject* eater)
{
    PetPlayer* player = GetPetPlayer();
    if (player && player->GetObjectAtHand() == this)
        Singleton<Hud>::Instance()->HideAll();
    IncPlayerStat(kStatPetsEaten);
    // Only a pet that was counted when it hatched is taken off the count.
    LeaveCount();
    PlayEffect("crunch.wav");
    PlayEffect("lusk-churchbell1.wav");
    Pet* eaterPet = dynamic_cast<Pet*>(eater);
    SwitchBehaviour("pet-ai-eaten", eater);
    PlayAnim("eaten");
    m_eatenById = eater ? eater->GetId() : 0;
    SetState(kStateBeingEaten);
    SetAcceleration(0);
    SetForwardVel(0);
    MakeHerbivoresFlee(eater);
    static const float s_eatenTime = Config("pet-eaten-time");
    Engine()->SendGameMessage(SharedPtr<Message>(
        new Message("eaten-die", s_eatenTime, eater ? eater->GetId() : 0, GetId(), kStateHidden)));
    Orientation grave = m_orientation;
    grave.SetYRot(0);
    MakeGrave(GetLevel(), GetRoomId(), grave, GetGraveText());

    bool isGameOver = false;
    const std::string text =
        EatenText(s_herbivores, eaterPet ? eaterPet->GetPetsEaten() : 0, s_eatenByDinos, &isGameOver);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    if (isGameOver)
        tutorial->Clear();
    tutorial->Show(text);
    if (isGameOver) {
        tutorial->StartHold();
        Engine()->ChangeState(kGameOverStateName, 0);
    }
    // Neither at hand nor carried any more, so that the action key cannot
    // bring an eaten pet back.
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->ForgetObject(this);
}

void Pet::Drop()
{
    m_dropTimer = 0;
    m_isHeightsRefreshWanted = true;
    SetState(kStateDropped);
    // Speeds are set while not falling, so that they are kept.
    SetFalling(false);
    SetForwardVel(3);
    if (m_carrier && m_carrier->GetOrientation())
        SetHeading(m_carrier->GetOrientation()->GetYRot());
    SetFalling(true);
    FollowCarrier();
    SetFallStartHeight(m_orientation.GetY());
    SetVerticalVel(0.1f);
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier))
        player->SetCarried(nullptr);
    SetCarrier(nullptr);
}

void Pet::ShowNearMenu()
{
    Hud* hud = Singleton<Hud>::Instance();
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    hud->HideAll();
    if (m_isEgg) {
        tutorial->ShowOnce(Localise("You can pick up this egg, then drop it to hatch it."), kEggTutorialFlag);
        hud->SetButton(0, Localise("pick up egg"), SharedPtr<PetCommand>(new ActionCommand));
        return;
    }
    tutorial->ShowOnce(Localise("Click on the Info button to see information about this pet."), kInfoTutorialFlag);
    hud->SetButton(0, Localise("info"), SharedPtr<PetCommand>(new InfoCommand(this)));
    if (!m_isCarnivore)
        hud->SetButton(1, GetPickUpText(), SharedPtr<PetCommand>(new ActionCommand));
}

void Pet::ShowCarriedMenu()
{
    if (!m_isEgg) {
        PetTakeable::ShowCarriedMenu();
        return;
    }
    Hud* hud = Singleton<Hud>::Instance();
    hud->HideAll();
    hud->SetButton(0, "hatch", SharedPtr<PetCommand>(new DropCommand));
}

void Pet::OnRoomChanged()
{
    PetTakeable::OnRoomChanged();
    if (!m_isCarnivore)
        return;
    PetPlayer* player = GetPetPlayer();
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    PetTakeable* carried = player ? player->GetCarried() : nullptr;
    if (carried && ai && ai->IsBetterTarget(carried))
        Follow(carried);
}

std::string Pet::GetDisplayName()
{
    return m_isEgg ? m_species + " egg" : m_species;
}

int Pet::GetSellPrice()
{
    return m_isEgg ? 100 : 200;
}

void Pet::OnFoodPlaced(PetTakeable* food)
{
    if (m_isCarnivore)
        return;
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    if (food && ai && ai->IsBetterTarget(food))
        Follow(food);
}

void Pet::OnGateChanged(PetTakeable* gate)
{
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    if (gate && ai && ai->IsBetterTarget(gate))
        Follow(gate);
}

void Pet::SetCarnivore(bool isCarnivore)
{
    m_isCarnivore = isCarnivore;
    if (isCarnivore)
        m_noticeDistance = kCarnivoreNoticeDistance;
}

SharedPtr<GameObject> Pet::GetTask() const
{
    if (m_taskId == 0)
        return SharedPtr<GameObject>();
    return Engine()->GetGameObject(m_taskId);
}

void Pet::SetTask(SharedPtr<GameObject> task)
{
    m_taskId = task ? task->GetId() : 0;
    m_lastTaskTime = Time::Now();
}

SharedPtr<Pet> Pet::GetEatenBy() const
{
    if (m_eatenById == 0)
        return SharedPtr<Pet>();
    const SharedPtr<GameObject> eater = Engine()->GetGameObject(m_eatenById);
    return SharedPtr<Pet>(dynamic_cast<Pet*>(eater.GetPtr()));
}

SharedPtr<PetStage> Pet::GetPetStage(int index) const
{
    if (index < 0 || index >= GetNumStages())
        return SharedPtr<PetStage>();
    return m_stages[index];
}

void Pet::AddStage(SharedPtr<PetStage> stage)
{
    if (stage)
        m_stages.push_back(stage);
}

SharedPtr<Behaviour> Pet::GetNamedBehaviour(const std::string& name) const
{
    const auto found = m_behaviours.find(name);
    return found == m_behaviours.end() ? SharedPtr<Behaviour>() : found->second;
}

float Pet::GetMaxSize()
{
    static const float s_maxSize = Config("pet-max-size");
    return s_maxSize;
}

void Pet::ResetCounters()
{
    s_herbivores = 0;
    s_carnivores = 0;
    s_eatenByDinos = 0;
    ++s_countGeneration;
}

float Pet::GetWalkSpeed()
{
    static const float s_petWalk = Config("pet-walk-speed");
    static const float s_dinoWalk = Config("dino-walk-speed");
    return (m_isCarnivore ? s_dinoWalk : s_petWalk) * m_size / GetMaxSize();
}

float Pet::GetRunSpeed()
{
    static const float s_petRun = Config("pet-run-speed");
    static const float s_dinoRun = Config("dino-run-speed");
    return (m_isCarnivore ? s_dinoRun : s_petRun) * m_size / GetMaxSize();
}

void Pet::SwitchBehaviour(const std::string& name, GameObject* target)
{
    const auto found = m_behaviours.find(name);
    if (found == m_behaviours.end())
        return;
    SwitchBehaviourTo(found->second.GetPtr(), target);
}

void Pet::SwitchBehaviourTo(Behaviour* behaviour, GameObject* target)
{
    behaviour->SetTarget(SharedPtr<GameObject>(target));
    // The behaviour left lets go of its target (after the new one holds
    // its own): two pets aiming at each other must not keep each other
    // alive.
    if (GetBehaviour() && GetBehaviour() != behaviour)
        GetBehaviour()->SetTarget(SharedPtr<GameObject>());
    SetBehaviour(behaviour);
    m_isEating = behaviour == m_eatBehaviour;
    m_isEgg = behaviour == m_eggBehaviour;
}

void Pet::Follow(GameObject* object)
{
    if (!object)
        return;
    AddNearby(object->GetId());
    SwitchBehaviour(m_isCarnivore ? "dino-follow" : "ai-follow2", object);
}

void Pet::UpdateNearby(GameObject* object)
{
    if (m_stage == 0 || !object || object == this || !IsNoticeable(object) || object->GetState() == kStateFrozen)
        return;
    const int state = object->GetState();
    const float distance = (CentreOf(object) - CentreOf(this)).Length();
    if (state != kStateHidden && state != kStateDying && distance <= m_noticeDistance) {
        const bool isNew = AddNearby(object->GetId());
        if (isNew && !m_isEating && !m_isAsleep && !IsLayingEgg())
            ReDecide(0);
        return;
    }
    RemoveNearby(object->GetId());
}

std::vector<SharedPtr<GameObject>> Pet::GetNearby()
{
    std::vector<SharedPtr<GameObject>> live;
    GetNearby(live);
    return live;
}

void Pet::GetNearby(std::vector<SharedPtr<GameObject>>& out)
{
    out.clear();
    auto kept = m_nearby.begin();
    for (const int id : m_nearby) {
        SharedPtr<GameObject> object = Engine()->GetGameObject(id);
        if (!object)
            continue;
        *kept++ = id;
        out.push_back(object);
    }
    m_nearby.erase(kept, m_nearby.end());
}

bool Pet::IsLayingEgg()
{
    return dynamic_cast<PetAiLayEgg*>(GetBehaviour()) != nullptr;
}

bool Pet::IsNearby(int id) const
{
    return std::binary_search(m_nearby.begin(), m_nearby.end(), id);
}

bool Pet::AddNearby(int id)
{
    const auto at = std::lower_bound(m_nearby.begin(), m_nearby.end(), id);
    if (at != m_nearby.end() && *at == id)
        return false;
    // Room to spare where the list must grow: in a crowd a pet notices a
    // few more now and then, and a steady frame should not allocate.
    if (m_nearby.size() == m_nearby.capacity()) {
        std::vector<int> grown;
        grown.reserve(std::max<size_t>(2 * m_nearby.size(), 16));
        grown.assign(m_nearby.begin(), at);
        grown.push_back(id);
        grown.insert(grown.end(), at, m_nearby.end());
        m_nearby.swap(grown);
        return true;
    }
    m_nearby.insert(at, id);
    return true;
}

void Pet::RemoveNearby(int id)
{
    const auto at = std::lower_bound(m_nearby.begin(), m_nearby.end(), id);
    if (at != m_nearby.end() && *at == id)
        m_nearby.erase(at);
}

void Pet::PlayAnim(const std::string& name)
{
    if (m_meshes.empty())
        return;
    const int index = m_meshes.front()->GetAnimId(name);
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetAnim(index);
}

bool Pet::IsPrey() const
{
    return !m_isEgg && m_stage > 0 && !m_carrier && GetState() != kStateCarried;
}

bool Pet::CanLayEgg() const
{
    static const float s_eatenToLay = Config("eaten-to-lay-egg");
    return m_stats && m_stats->foodCount >= s_eatenToLay && m_timeAtStage > kLayEggStageTime;
}

void Pet::ResetLayingState()
{
    m_timeAtStage = 0;
    if (m_stats)
        m_stats->foodCount = 0;
}

bool Pet::CanSetTask()
{
    if (GetTask())
        return false;
    static const int s_between = TruncateToInt(Config("pet-task-between-time"));
    static const float s_first = Config("pet-task-first-time");
    static const float s_distance = Config("pet-task-dist");
    if (m_lastTaskTime.ToSeconds() != 0) {
        if ((Time::Now() - m_lastTaskTime).ToSeconds() < static_cast<uint32_t>(std::max(0, s_between)))
            return false;
    } else if (m_timeAtStage < s_first) {
        return false;
    }
    GameObject* player = GetPlayerObject(0);
    return player && (player->GetPosition() - GetPosition()).Length() <= s_distance;
}

bool Pet::SetStage(int stage)
{
    // Stage numbers come from level records, which may be downloaded.
    if (stage < 0 || stage >= GetNumStages())
        return false;
    m_stage = stage;
    m_timeAtStage = 0;
    ClearCharacters();
    const PetStage& meshes = *m_stages[stage];
    for (int i = 0; i < meshes.GetNumMeshes(); ++i)
        AddCharacter(meshes.GetMesh(i));
    // A hop: forward and up.
    SetFalling(false);
    SetForwardVel(5);
    SetFalling(true);
    SetVerticalVel(-2);
    if (stage > 0) {
        Decide();
        // Counted once, on the first stage past the egg.
        if (m_counted == Counted::kNone) {
            m_counted = m_isCarnivore ? Counted::kCarnivore : Counted::kHerbivore;
            m_countedGeneration = s_countGeneration;
            if (m_isCarnivore)
                ++s_carnivores;
            else
                ++s_herbivores;
        }
    }
    return true;
}

void Pet::NextStage()
{
    if (m_stage + 1 < GetNumStages())
        SetStage(m_stage + 1);
}

bool Pet::SetSize(float size)
{
    // The ratio to the old size scales the sphere and the shadow.
    if (!(size > 0) || size > GetMaxSize() || size == m_size)
        return false;
    const float ratio = size / m_size;
    m_size = size;
    m_sphereRadius *= ratio;
    RecalcTransform(IdentityMatrix());
    RecalcCollisionVolume();
    m_shadowSize *= ratio;
    return true;
}

void Pet::Hatch()
{
    NextStage();
    ReDecide(2.0f);
    static const float s_hatchSize = Config("pet-hatch-size");
    SetSize(s_hatchSize);
    m_stars.Reset(GetPosition());
    PlayEffect("crunch.wav");
    PlayEffect("rubber_ducky.wav");
    m_isEgg = false;
    IncPlayerStat(kStatEggsHatched);
}

void Pet::Eat(GameObject* food)
{
    if (!food || food->GetState() == kStateBeingEaten || food->GetState() == kStateHidden)
        return;
    SetAcceleration(0);
    SetForwardVel(0);
    if (m_isCarnivore) {
        ++m_petsEaten;
        ++s_eatenByDinos;
    }
    if (PetTakeable* takeable = dynamic_cast<PetTakeable*>(food))
        takeable->BeEaten(this);
    else
        food->SetState(kStateHidden);
    PlayAnim("eat");
    Singleton<Tutorial>::Instance()->ShowOnce(Localise("As you feed your pets they will grow bigger."),
                                              kEatTutorialFlag);
    if (!m_stats)
        m_stats = SharedPtr<PetStats>(new PetStats);
    m_stats->foodCount += 1;
    m_stats->timeSinceLastMeal = 0;
    static const float s_increase = Config("pet-size-increase");
    // Float steps of 0.1 from 0.5 end a hair above 1.2, which SetSize
    // refuses: the last meal grows the pet to the maximum exactly.
    if (m_size < GetMaxSize())
        SetSize(std::min(m_size + s_increase, GetMaxSize()));
    char count[64];
    std::snprintf(count, sizeof count, "%f", m_stats->foodCount);
    SetName(std::string("eaten: ") + count);
}

std::string Pet::GetInfoText()
{
    if (m_isEgg)
        return Localise("An egg.. I wonder what kind of pet will hatch from it ?");
    const float r = m_size / GetMaxSize();
    std::string text = Localise("A ") + m_species + "$";
    if (r > 0.99f)
        text += Localise("This pet is fully grown.$Fully grown pets can lay eggs!");
    else if (r > 0.9f)
        text += Localise("This pet is nearly fully grown!");
    else if (r > 0.7f)
        text += Localise("This pet is quite big!");
    else if (r > 0.5f)
        text += Localise("This pet is still quite small.");
    else
        text += Localise("This pet is just a baby!");
    if (r <= 0.99f)
        return text;
    static const float s_eatenToLay = Config("eaten-to-lay-egg");
    const float f = (m_stats ? m_stats->foodCount : 0) / s_eatenToLay;
    text += "@";
    if (f > 0.99f)
        text += Localise("In fact, this pet is ready to lay an egg right now! It could happen at any time!");
    else if (f > 0.8f)
        text += Localise("With a bit more food, this pet will lay an egg!");
    else if (f > 0.6f)
        text += Localise("This pet needs more food to lay an egg. You can't lay an egg on an empty stomach!");
    else
        text += Localise("This pet needs a lot more food to lay an egg though.");
    return text;
}

std::string Pet::GetGraveText()
{
    static const char* const kOpenings[] = {"In memory of your ", "RIP "};
    static const char* const kEndings[] = {"Brutally eaten by a dinosaur", "Senselessly slaughtered by a dinosaur",
                                           "Savagely butchered by a dinosaur"};
    const std::string opening = Localise(kOpenings[std::rand() % 2]);
    const std::string ending = Localise(kEndings[std::rand() % 3]);
    return opening + m_species + Localise(" - ") + ending;
}

std::string Pet::GetDebugName()
{
    return "Pet " + std::to_string(GetId()) + " " + GetFirstMeshName();
}

const char* Pet::GetFirstMeshName() const
{
    return m_meshes.empty() ? "<pet with no mesh>" : m_meshes.front()->GetName().c_str();
}

void Pet::MakeHerbivoresFlee(GameObject* object)
{
    Level* level = GetLevel();
    if (!level)
        return;
    // The room's pets, held and in id order, gathered before any is told:
    // a switch may take an object out of the room. Only pets are told, so
    // only pets are held. Whether a pet flees is asked as its turn comes,
    // after those before it have switched. The list is borrowed from
    // s_fleeList and keeps its room; a call from inside a switch starts its
    // own.
    std::vector<SharedPtr<Pet>> pets;
    pets.swap(s_fleeList);
    for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), GetRoomId())) {
        if (Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr()))
            pets.emplace_back(pet);
    }
    for (const SharedPtr<Pet>& pet : pets) {
        if (pet->GetStage() > 0 && !pet->IsCarnivore())
            pet->SwitchBehaviourTo(pet->m_fleeBehaviour, object);
    }
    pets.clear();
    if (pets.capacity() > s_fleeList.capacity())
        pets.swap(s_fleeList);
}

Veg::Veg()
{
    m_behaviours[kDecideName] = SharedPtr<Behaviour>(new PetAiDecide);
}

Dino::Dino()
{
    m_behaviours[kDecideName] = SharedPtr<Behaviour>(new DinoDecide);
}

void Dino::ReDecide(float delay)
{
    Pet::ReDecide(delay);
}

void Dino::Decide()
{
    Pet::Decide();
}

namespace {

// A dinosaur's prey: a hatched herbivore, neither dying nor gone, in the
// dinosaur's sight.
bool IsVisiblePrey(Pet* pet, void* context)
{
    Dino* dino = static_cast<Dino*>(context);
    if (!dynamic_cast<Veg*>(pet) || pet->IsEgg())
        return false;
    const int state = pet->GetState();
    if (state == Pet::kStateBeingEaten || state == GameObject::kStateHidden)
        return false;
    static const float s_radius = Config("ai-los-radius");
    return HasLineOfSightFrom(dino, pet->GetPosition(), s_radius);
}

}

void Dino::HuntPrey()
{
    m_preySearchTimer += Engine()->GetDeltaTime();
    if (m_preySearchTimer < 1.0f)
        return;
    m_preySearchTimer = 0;
    Level* level = GetLevel();
    if (!level)
        return;
    Pet* prey = PetRoomIndex::FindNearestPet(level->GetId(), level->GetRoomId(), GetPosition(), &IsVisiblePrey, this);
    if (prey)
        Follow(prey);
}

InfoCommand::InfoCommand(Pet* pet) : m_petId(pet ? pet->GetId() : 0) {}

bool InfoCommand::Do()
{
    PetCommand::Do();
    Singleton<Hud>::Instance()->HideAll();
    const SharedPtr<GameObject> object = Engine()->GetGameObject(m_petId);
    if (Pet* pet = dynamic_cast<Pet*>(object.GetPtr()))
        Singleton<Tutorial>::Instance()->Show(pet->GetInfoText());
    return false;
}

}

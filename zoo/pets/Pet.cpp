/*
 * Runs a pet from egg to grown animal by switching between named behaviours held in one map.
 * ReDecide leaves a request that Update later turns into a switch to the decide behaviour, which
 * Veg and Dino supply. SwitchBehaviourTo is where the current behaviour, its target and the egg
 * and eating flags change together. Tasks and eaters are kept as ids and looked up when needed,
 * while behaviours hold their targets by shared pointer and so must be told to let go when the pet
 * is hidden or its level goes.
 */
#include "zoo/pets/Pet.h"

#include "foundation/core/CastByType.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/characters/Character.h"
#include "engine/core/GameConfig.h"
#include "world/objects/Portal.h"
#include "zoo/behaviours/PetAi.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/behaviours/PetAiGoTo.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetInternals.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <algorithm>
#include <cstdio>

namespace Tovu {

namespace {

constexpr const char* kDecideName = "pet-ai-decide";
constexpr const char* kEggName = "pet-ai-egg";
// Added to the Y rotation per unit of frame time: a step of 0.02 turns a carried pet by 1.8.
constexpr float kCarriedSpinRate = 90;
constexpr float kCarnivoreNoticeDistance = 80;
constexpr int kEggTutorialFlag = 8;
constexpr int kInfoTutorialFlag = 9;
// What a pet notices in a crowd: a dinosaur notices every pet of the room.
constexpr size_t kNearbyRoom = 2048;

using PetInternals::Config;
using PetInternals::kVolumesRoom;

}

// Builds the behaviours common to both kinds of pet and starts the pet as an egg. The decide
// behaviour is not among them: the constructors of Veg and Dino add it afterwards, so Decide would
// do nothing on a bare Pet.
Pet::Pet()
{
    m_behaviours[kEggName] = SharedPtr<Behaviour>(new PetAiEgg);
    // This plain pointer and the two like it below point at behaviours the map owns.
    // SwitchBehaviourTo compares against the egg and eat ones, so replacing those map entries
    // later would break its flags.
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

// Asks for a new decision without switching yet: the current behaviour stays until Update reaches
// the pending flag. Calls made before then merge into one decision, with the last delay given.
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
        // The lift comes before the scaling, so the pet's own size does not shrink it. A pet of
        // size 0.5 held by an eater of size 2 is moved by 0.5 times the first setting plus 2 times
        // the second.
        TovuGL::Translate(0, (1 - m_size) * s_eatenAdjust + eater->GetSize() * s_dinoAdjust, 0);
    }
    Engine()->PushColour(m_tintR, m_tintG, m_tintB, 1);
    TovuGL::Scale(m_size, m_size, m_size);
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->Draw();
    Engine()->PopColour();
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
    // The behaviour draws after the pops, outside the pet's matrix and tint.
    if (GetBehaviour())
        GetBehaviour()->Draw();
}

// The order matters here: the task's room comes first, then the carried case, the clocks, the wait
// for unseen pets, the pending decision and last the movement. Each early return skips what stands
// below it.
void Pet::Update()
{
    const float dt = Engine()->GetDeltaTime();
    if (m_taskId != 0) {
        const SharedPtr<GameObject> task = GetTask();
        // A task left behind is brought into the pet's room, even while the pet is being carried.
        if (task && task->GetRoomId() != GetRoomId())
            Engine()->SetGameObjectRoom(m_taskId, GetRoomId());
    }
    // A carried pet spins and follows its carrier, and nothing more. Its meal and stage clocks
    // stand still, and a pending decision waits until it is put down.
    if (m_carrier) {
        Orientation spun = m_orientation;
        spun.SetYRot(spun.GetYRot() + kCarriedSpinRate * dt);
        SetOrientation(spun);
        UpdateCarried();
        return;
    }
    // The clocks run before the visibility test, so a pet out of sight gets hungry as fast as one
    // in view.
    if (m_stats) {
        m_stats->timeSinceLastMeal += dt;
        m_stats->secondTimer += dt;
        m_stats->thirdTimer += dt;
    }
    m_timeAtStage += dt;
    m_dropTimer += dt;
    // Out of sight the rest runs once a period, with one frame's time.
    if (!IsSeen()) {
        // With a period of 0.5 and frames of 0.125 the countdown goes 0.375, 0.25, 0.125, 0, and
        // the fourth frame runs the rest. A pet in view refills it on each frame, so it starts a
        // full wait when it leaves the view.
        m_notVisibleCountdown -= dt;
        if (m_notVisibleCountdown > 0)
            return;
    }
    m_notVisibleCountdown = m_notVisiblePeriod;
    const int state = GetState();
    // A pet being eaten or hidden keeps its request for later. The flag is cleared before Decide,
    // so that a ReDecide made during the switch is not lost.
    if (m_isDecisionPending && state != kStateBeingEaten && state != kStateHidden) {
        m_isDecisionPending = false;
        Decide();
    }
    m_headingInterpolator.Update(this);
    // A sleeping pet skips the takeable's update, so its behaviour and meshes are updated by hand
    // here; otherwise the behaviour would stand still for as long as the pet slept.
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
    // From Drop until another state is set, the player's touch has no effect on the pet.
    if (GetState() == kStateDropped)
        return;
    PetTakeable::OnPlayerCollision(player);
}

void Pet::OnObjectCollision(GameObject* other)
{
    if (m_isEgg || !other)
        return;
    // The portal does the work, with the roles turned round: it is told that the pet has run into
    // it.
    if (CastByType<Portal>(other)) {
        other->OnObjectCollision(this);
        return;
    }
    // A pet about to lay its egg stays at it: the touch of a fruit comes
    // with every collision pass, and deciding again (for the egg, once
    // more) would start the wait anew each time.
    if (CastByType<PetFood>(other) && other->GetState() != kStateFrozen && !IsLayingEgg())
        ReDecide(0.1f);
}

void Pet::SetOrientation(const Orientation& orientation)
{
    CharacterGameObject::SetOrientation(orientation);
}


// The hidden pet's behaviours give up their targets, because a shared pointer held by a pet out of
// play would keep the other object alive.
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


// Goes through the whole map and not just the current behaviour, since a target may have been set
// on any of them. Decide behaviours also forget what they had chosen.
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







void Pet::OnHitGround()
{
    // The state test limits hatching to eggs that were dropped: an egg that lands in another state
    // stays an egg.
    if (m_isEgg && GetState() == kStateDropped)
        Hatch();
}

// Reaches the current behaviour alone; the target is let go when the pet switches to another one.
void Pet::SetTarget(GameObject* target)
{
    if (GetBehaviour())
        GetBehaviour()->SetTarget(SharedPtr<GameObject>(target));
}


// Lets the pet fall from where its carrier holds it. The carrier is read for the heading and the
// position, so it has to stay set until the end.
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
    // Read after FollowCarrier, so that the fall is measured from the carrier's present position
    // and not from an older one.
    SetFallStartHeight(m_orientation.GetY());
    SetVerticalVel(0.1f);
    // The link has two ends: the player forgets the pet here, and the pet forgets its carrier
    // below.
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(m_carrier))
        player->SetCarried(nullptr);
    SetCarrier(nullptr);
}

void Pet::ShowNearMenu()
{
    Hud* hud = Singleton<Hud>::Instance();
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    hud->HideAll();
    // The egg test comes before the carnivore test, so a dinosaur's egg can be picked up although
    // a hatched dinosaur offers no such button.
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
    // Hatching is a drop: the command lets the egg fall, and OnHitGround hatches it on landing.
    hud->SetButton(0, "hatch", SharedPtr<PetCommand>(new DropCommand));
}


std::string Pet::GetDisplayName()
{
    return m_isEgg ? m_species + " egg" : m_species;
}

int Pet::GetSellPrice()
{
    return m_isEgg ? 100 : 200;
}



void Pet::SetCarnivore(bool isCarnivore)
{
    m_isCarnivore = isCarnivore;
    // Passing false leaves the notice distance as it was.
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
    // Stamped for a null task too, so the pause in CanSetTask also counts from the moment a task
    // is cleared.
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
    // An index outside the list gives an empty pointer, which callers such as the egg maker test
    // for.
    if (index < 0 || index >= GetNumStages())
        return SharedPtr<PetStage>();
    return m_stages[index];
}

// The order of the calls numbers the stages, from 0 for the egg. Null stages are dropped, so the
// list holds none.
void Pet::AddStage(SharedPtr<PetStage> stage)
{
    if (stage)
        m_stages.push_back(stage);
}

SharedPtr<Behaviour> Pet::GetNamedBehaviour(const std::string& name) const
{
    // Uses find because operator[] would add an empty entry for an unknown name, and
    // LetGoOfTargets calls through each entry without a test.
    const auto found = m_behaviours.find(name);
    return found == m_behaviours.end() ? SharedPtr<Behaviour>() : found->second;
}



float Pet::GetWalkSpeed()
{
    static const float s_petWalk = Config("pet-walk-speed");
    static const float s_dinoWalk = Config("dino-walk-speed");
    // Speed grows with the pet: with a setting of 4, a size of 0.5 and a greatest size of 2 it
    // walks at 1. The settings are read once and shared by the pets.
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
    // An unknown name leaves the current behaviour and its target untouched.
    if (found == m_behaviours.end())
        return;
    SwitchBehaviourTo(found->second.GetPtr(), target);
}

// Takes a behaviour from this pet's own map. Passing the current one again is allowed: it gets the
// new target, and the release below is skipped so that this target is not wiped at once.
void Pet::SwitchBehaviourTo(Behaviour* behaviour, GameObject* target)
{
    behaviour->SetTarget(SharedPtr<GameObject>(target));
    // The behaviour left lets go of its target (after the new one holds
    // its own): two pets aiming at each other must not keep each other
    // alive.
    if (GetBehaviour() && GetBehaviour() != behaviour)
        GetBehaviour()->SetTarget(SharedPtr<GameObject>());
    SetBehaviour(behaviour);
    // Both flags follow from the behaviour chosen, so leaving the egg behaviour is what ends being
    // an egg.
    m_isEating = behaviour == m_eatBehaviour;
    m_isEgg = behaviour == m_eggBehaviour;
}









void Pet::PlayAnim(const std::string& name)
{
    if (m_meshes.empty())
        return;
    // The first mesh's number is used for the others too, so the body parts must number their
    // animations alike.
    const int index = m_meshes.front()->GetAnimId(name);
    for (const SharedPtr<Character>& mesh : m_meshes)
        mesh->SetAnim(index);
}

bool Pet::IsPrey() const
{
    return !m_isEgg && m_stage > 0 && !m_carrier && GetState() != kStateCarried;
}



// Says whether a new task may be given: the pet has none, enough time has passed and player 0 is
// near, a distance of exactly the limit included.
bool Pet::CanSetTask()
{
    if (GetTask())
        return false;
    static const int s_between = TruncateToInt(Config("pet-task-between-time"));
    static const float s_first = Config("pet-task-first-time");
    static const float s_distance = Config("pet-task-dist");
    // A time of 0 means that no task was ever set; such a pet waits for its time at the stage
    // instead.
    if (m_lastTaskTime.ToSeconds() != 0) {
        // A setting of 60.7 is cut to 60, so 59 seconds is too soon and 60 is enough. Without the
        // max, a negative setting would turn into a huge unsigned number and block new tasks.
        if ((Time::Now() - m_lastTaskTime).ToSeconds() < static_cast<uint32_t>(std::max(0, s_between)))
            return false;
    } else if (m_timeAtStage < s_first) {
        return false;
    }
    GameObject* player = GetPlayerObject(0);
    return player && (player->GetPosition() - GetPosition()).Length() <= s_distance;
}








std::string Pet::GetDebugName()
{
    return "Pet " + std::to_string(GetId()) + " " + GetFirstMeshName();
}

const char* Pet::GetFirstMeshName() const
{
    return m_meshes.empty() ? "<pet with no mesh>" : m_meshes.front()->GetName().c_str();
}


Veg::Veg()
{
    m_behaviours[kDecideName] = SharedPtr<Behaviour>(new PetAiDecide);
}

Dino::Dino()
{
    // Registered under the same name as Veg's, so Pet::Decide finds the right one without knowing
    // the kind of pet. The carnivore flag is a separate matter, set through SetCarnivore.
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


// Keeps the id and not the pointer, because the button may still be on the HUD when the pet has
// gone.
InfoCommand::InfoCommand(Pet* pet) : m_petId(pet ? pet->GetId() : 0) {}

bool InfoCommand::Do()
{
    PetCommand::Do();
    Singleton<Hud>::Instance()->HideAll();
    const SharedPtr<GameObject> object = Engine()->GetGameObject(m_petId);
    // If the pet has gone, the HUD is still cleared but no text is shown.
    if (Pet* pet = dynamic_cast<Pet*>(object.GetPtr()))
        Singleton<Tutorial>::Instance()->Show(pet->GetInfoText());
    return false;
}

}

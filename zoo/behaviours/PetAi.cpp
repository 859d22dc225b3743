#include "zoo/behaviours/PetAi.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Angle.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/cameras/Camera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/NewEggMaker.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace Tovu {

namespace {

constexpr int kForageTries = 20;
constexpr float kForageProbeRadius = 0.1f;
constexpr float kFacingTolerance = 5;
constexpr float kEggAffection = 10;
// Seconds the camera stays on a pet before it goes back to the player.
constexpr float kCameraVisitTime = 3;

float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

// Sends player 0's camera to the pet ("cam to dino", "cam to egg"), and
// back to the player a little later. Nothing without a camera.
void VisitWithCamera(Pet* pet, const char* name)
{
    Camera* camera = GetPlayerCamera(0);
    if (!camera)
        return;
    const int cameraId = camera->GetId();
    Engine()->SendGameMessage(SharedPtr<Message>(new Message(name, 0, pet->GetId(), cameraId, pet->GetId())));
    GameObject* player = GetPlayerObject(0);
    Engine()->SendGameMessage(SharedPtr<Message>(
        new Message("cam to player", kCameraVisitTime, pet->GetId(), cameraId, player ? player->GetId() : 1)));
}

VertexBase CentreOf(GameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

void Raise(GameObject* object, const Orientation& from, float height)
{
    Orientation raised = from;
    raised.SetVertex(raised.GetVertex() + VertexBase(0, height, 0));
    object->SetOrientation(raised);
}

// The localised text with its first "%s" replaced by the name. The text
// comes from the string table, so it is never used as a format: any other
// '%' stays as it stands.
std::string SubstituteName(const std::string& text, const std::string& name)
{
    const size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + name + text.substr(at + 2);
}

}

float HeadingBetween(const VertexBase& a, const VertexBase& b)
{
    return RadToDeg(GetXZAngle(b.x, b.z, a.x, a.z));
}

PetAi::PetAi()
{
    m_lookAheadDistance = Config("avoid-look-dist");
    m_checkInterval = Config("avoid-check-time");
}

PetAi::~PetAi() = default;

Pet* PetAi::GetPet() const
{
    // The pet found last, for as long as the behaviour drives that object.
    if (!m_pet || static_cast<Npc*>(m_pet) != m_npc)
        m_pet = dynamic_cast<Pet*>(m_npc);
    return m_pet;
}

void PetAi::OnActivated()
{
    m_elapsed = 0;
    m_timeLimit = kDefaultTimeLimit;
    if (Pet* pet = GetPet())
        pet->SetAcceleration(0);
}

void PetAi::Update()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    if (pet->GetForwardVel() > m_maxForwardSpeed || pet->GetAcceleration() > 0)
        pet->SetAcceleration(0);
    m_elapsed += Engine()->GetDeltaTime();
    if (m_elapsed > m_timeLimit)
        pet->ReDecide(kRedecideDelay);
}

bool PetAi::IsBetterTarget(GameObject*)
{
    return false;
}

bool HasLineOfSightFrom(Pet* pet, const VertexBase& point, float radius)
{
    if (!pet)
        return false;
    const VertexBase from = pet->GetPosition();
    const BoundingSphere start(from.x, from.y, from.z, radius);
    const BoundingSphere end(point.x, point.y, point.z, radius);
    return pet->GetHeights()->GetWallHit(start, end) == nullptr;
}

float GetReachDistance(Pet* pet, GameObject* target)
{
    if (dynamic_cast<Pet*>(target))
        return (target->GetPosition() - pet->GetPosition()).Length();
    const BoundingSphere* mine = pet->GetBoundingSphere();
    const BoundingSphere* theirs = target->GetBoundingSphere();
    const float radii = (mine ? mine->GetRadius() : 0) + (theirs ? theirs->GetRadius() : 0);
    const float gap = (CentreOf(target) - CentreOf(pet)).Length() - radii;
    return gap > 0 ? gap : 0;
}

bool PetAi::HasLineOfSight(const VertexBase& point, float radius)
{
    return HasLineOfSightFrom(GetPet(), point, radius);
}

bool PetAi::HasLineOfSight(GameObject* object, float radius)
{
    return object && HasLineOfSight(object->GetPosition(), radius);
}

void PetAi::TurnTowards(float heading)
{
    // Into [-180, 180] by the turn from heading 0; whole turns come off at
    // once, so a heading from a damaged record (1e10, say) costs no more.
    heading = AngleDifference(0, heading);
    if (Pet* pet = GetPet())
        pet->GetHeadingInterpolator().SetTarget(heading);
}

void PetAiEgg::Update()
{
    m_elapsed += Engine()->GetDeltaTime();
}

void PetAiEat::OnActivated()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    // An egg, or a pet the keeper holds, is out of a dinosaur's reach: the
    // chase that got here decides again.
    const Pet* prey = dynamic_cast<Pet*>(m_target.GetPtr());
    if (prey && !prey->IsPrey()) {
        PetAi::OnActivated();
        pet->ReDecide(0);
        return;
    }
    if (pet->IsCarnivore())
        VisitWithCamera(pet, "cam to dino");
    PetAi::OnActivated();
    // Held: eating may take the food out of the game.
    const SharedPtr<GameObject> food = m_target;
    if (!food)
        return;
    pet->Eat(food.GetPtr());
    TurnTowards(HeadingBetween(CentreOf(pet), CentreOf(food.GetPtr())));
}

void PetAiEat::Update()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    m_elapsed += Engine()->GetDeltaTime();
    if (m_elapsed > m_timeLimit)
        pet->ReDecide(kRedecideDelay);
}

void PetAiEaten::Update()
{
    Pet* pet = GetPet();
    if (!pet || !m_target || !m_target->GetOrientation())
        return;
    const Orientation& eater = *m_target->GetOrientation();
    Orientation inMouth = *pet->GetOrientation();
    inMouth.SetVertex(VertexBase(eater.GetX(), inMouth.GetY(), eater.GetZ()));
    inMouth.SetYRot(eater.GetYRot());
    pet->SetOrientation(inMouth);
    pet->PlayAnim("eaten");
}

void PetAiSetTask::OnActivated()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    const SharedPtr<GameObject> task = CreatePetTask(pet);
    if (!task) {
        pet->SetTask(SharedPtr<GameObject>());
        pet->ReDecide(3.0f);
        return;
    }
    if (GameObject* player = GetPlayerObject(0))
        TurnTowards(HeadingBetween(pet->GetPosition(), player->GetPosition()));
    pet->ReDecide(4.0f);
    pet->SetTask(task);
}

void PetAiLayEgg::OnActivated()
{
    PetAi::OnActivated();
    m_timeLimit = kDefaultTimeLimit;
    if (Pet* pet = GetPet()) {
        pet->SetAcceleration(0);
        pet->SetForwardVel(0);
    }
    Singleton<Tutorial>::Instance()->Show(Localise("Whoa! I think Your pet is about to lay an egg!"));
}

void PetAiLayEgg::Update()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    m_elapsed += Engine()->GetDeltaTime();
    if (m_elapsed <= m_timeLimit)
        return;
    m_elapsed = 0;
    const int eggId = MakeNewEgg(pet);
    const SharedPtr<GameObject> egg = eggId != 0 ? Engine()->GetGameObject(eggId) : SharedPtr<GameObject>();
    if (!egg) {
        // No egg could be made (the egg maker said why): the pet goes on
        // with its life, keeps what it has eaten and waits its time at the
        // stage again before another try, so that the announcement and the
        // message do not come back every few seconds.
        pet->PutOffLaying();
        pet->ReDecide(kRedecideDelay);
        return;
    }
    const Orientation at = *pet->GetOrientation();
    Raise(egg.GetPtr(), at, 1);
    // The parent springs up and falls back down.
    Raise(pet, at, 2);
    pet->ResetLayingState();
    const SharedPtr<PetStats> stats = pet->GetStats();
    if (stats && !pet->IsCarnivore())
        stats->AddObjectAffection(eggId, kEggAffection);
    if (stats)
        stats->foodCount = 0;
    pet->ReDecide(kRedecideDelay);
    if (!pet->GetName().empty())
        Singleton<Tutorial>::Instance()->Show(SubstituteName(Localise("$$$58"), "One of your pets"));
    SingleSoundFxManager::Instance()->PlayWav("kiss.wav", 1.0f);
    VisitWithCamera(pet, "cam to egg");
}

void PetAiTurn::OnActivated()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    pet->SetAnimWalk();
    if (m_target)
        m_goalHeading = HeadingBetween(pet->GetPosition(), m_target->GetPosition());
    TurnTowards(m_goalHeading);
}

void PetAiTurn::Update()
{
    Pet* pet = GetPet();
    if (pet && std::fabs(m_goalHeading - pet->GetOrientation()->GetYRot()) < kFacingTolerance)
        pet->ReDecide(0.5f);
}

void PetAiForage::OnActivated()
{
    PetAi::OnActivated();
    Pet* pet = GetPet();
    if (!pet)
        return;
    static const float s_distance = Config("pet-forage-dist");
    const VertexBase from = pet->GetPosition();
    for (int attempt = 0; attempt < kForageTries; ++attempt) {
        m_heading = static_cast<float>(std::rand() % 360);
        const double radians = DegToRad(m_heading);
        // Towards the middle of the room, whichever way the heading points.
        const float dx = static_cast<float>(std::fabs(std::sin(radians)) * s_distance);
        const float dz = static_cast<float>(std::fabs(std::cos(radians)) * s_distance);
        m_goal = VertexBase(from.x > 0 ? from.x - dx : from.x + dx, from.y, from.z > 0 ? from.z - dz : from.z + dz);
        if (HasLineOfSight(m_goal, kForageProbeRadius))
            break;
    }
    static const float s_maxTime = Config("max-forage-time");
    m_timeLimit = s_maxTime;
    TurnTowards(m_heading);
    pet->SetForwardVel(pet->GetWalkSpeed());
}

bool PetAiForage::IsBetterTarget(GameObject*)
{
    return true;
}

void PetAiSleepBase::Update()
{
    m_elapsed += Engine()->GetDeltaTime();
    if (m_elapsed > m_timeLimit)
        OnTimeUp();
}

void PetAiSleepBase::Begin(float timeLimit, const char* animation)
{
    m_elapsed = 0;
    m_timeLimit = timeLimit;
    if (Pet* pet = GetPet())
        pet->PlayAnim(animation);
}

void PetAiGoToSleep::OnActivated()
{
    static const float s_time = Config("gotosleep-time");
    Begin(s_time, "gotosleep");
    if (Pet* pet = GetPet())
        pet->SetAsleep(true);
}

void PetAiGoToSleep::OnTimeUp()
{
    if (Pet* pet = GetPet())
        pet->SwitchBehaviour("sleep", nullptr);
}

void PetAiSleep::OnActivated()
{
    static const float s_time = Config("sleep-time");
    Begin(s_time, "sleep");
}

void PetAiSleep::OnTimeUp()
{
    if (Pet* pet = GetPet())
        pet->SwitchBehaviour("wakeup", nullptr);
}

void PetAiWakeUp::OnActivated()
{
    static const float s_time = Config("wakeup-time");
    Begin(s_time, "wakeup");
}

void PetAiWakeUp::OnTimeUp()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    pet->SetAsleep(false);
    pet->Decide();
}

}

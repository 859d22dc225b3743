/*
 * Moves a pet towards a goal point and steers it round walls on the way. Activation chooses the
 * goal, turns the pet on the spot if it faces elsewhere, and sets its speed and arrive distance;
 * each update then refreshes the goal, finishes any turn, walks and checks for walls. The wall
 * handlers share the side to avoid and the turning flag with the updates, and leave the pet alone
 * while it turns. Foraging and fleeing choose their own goals, while following adds arrival and
 * holds its course round a wall until the goal has stayed in sight.
 */
#include "zoo/behaviours/PetAiGoTo.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Angle.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

// Bounds the search for a random goal, so a pet shut in by walls cannot hold up the update.
constexpr int kForageTries = 20;
constexpr float kProbeRadius = 0.1f;
// Headings tried on each side, so at most ten probes are made before the pet turns about.
constexpr int kSideProbes = 5;
constexpr float kSideProbeStep = 10.0f;
// Following: arrival inside this share of the arrive distance.
constexpr float kArriveShare = 0.8f;
// Used close to the goal in place of the configured sight radius.
constexpr float kCloseSightRadius = 0.05f;
// The count has to exceed this, so from 0 the eleventh clear update in a row ends the avoiding.
constexpr int kClearUpdates = 10;
// For goals that are neither prey nor food, such as another pet that is followed out of affection.
constexpr float kDefaultArriveDistance = 2.0f;
// A forager with no goal in sight decides again after this long.
constexpr float kNoGoalRedecide = 1.0f;

float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

VertexBase CentreOf(GameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

// Leaves height out, so a goal above or below the pet counts as near once the pet stands under or
// over it.
float GroundDistance(const VertexBase& a, const VertexBase& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float YRotation(Pet* pet)
{
    return pet->GetOrientation()->GetYRot();
}

// Read on the first call and kept, so a later change of the setting has no effect in the same run.
float LosRadius()
{
    static const float s_radius = Config("ai-los-radius");
    return s_radius;
}

// The settings of the way round walls, read once for the run. Every go-to
// reads them, and makes the probes' list, as it starts: a setting read by
// its name makes the name's text, and a steady walk that first meets a wall
// should not allocate.
struct AvoidSettings {
    // Degrees either side of the present heading for the first pair of probes.
    float sideAngle;
    // Added to the pet's y, so the probe travels above the ground it stands on.
    float lookHeight;
    // A share of the behaviour's own speed, not of the present velocity.
    float slowDown;
    // Degrees per second, scaled by the frame time.
    float turnRate;
};

const AvoidSettings& Avoid()
{
    static const AvoidSettings s_settings = {Config("avoid-side-angle"), Config("avoid-look-height"),
                                             Config("avoid-slow-down"), Config("avoid-turn-degs")};
    return s_settings;
}

// One list for every probe, keeping its room.
WallPolys& ProbeWalls()
{
    static WallPolys s_walls = MakeWallsHitList();
    return s_walls;
}

// One trace line of a pet's chase: its debug name, then the text.
void Trace(Pet* pet, const char* text)
{
    std::printf("Pet %d %s%s", pet->GetId(), pet->GetFirstMeshName(), text);
}

}

void PetAiGoTo::OnActivated()
{
    PetAi::OnActivated();
    // Called for their side effect of filling the statics before a wall is met.
    Avoid();
    ProbeWalls();
    Pet* pet = GetPet();
    if (!pet)
        return;
    m_isTurning = false;
    // Must come after the base activation, which resets the time limit that a forager's choice may
    // set, and before the heading, which is taken from the goal.
    ChooseGoal();
    m_goalHeading = HeadingBetween(pet->GetPosition(), m_goal);
    if (std::fabs(AngleDifference(m_goalHeading, YRotation(pet))) >= kFacingTolerance) {
        m_isTurning = true;
        TurnTowards(m_goalHeading);
    }
    m_speed = pet->GetRunSpeed();
    static const float s_dinoEatDistance = Config("dino-eat-dist");
    static const float s_foodEatDistance = Config("food-eat-dist");
    GameObject* target = m_target.GetPtr();
    // A pet is no food, so a pet target is not asked whether it is one.
    const bool isPetTarget = CastByType<Pet>(target) != nullptr;
    // These are the same settings the decision uses as its reach. A carnivore after a pet gets the
    // prey distance and a target that is food gets the food distance; the rest get 2.
    if (pet->IsCarnivore() && isPetTarget)
        m_arriveDistance = s_dinoEatDistance;
    else if (!isPetTarget && CastByType<PetFood>(target))
        m_arriveDistance = s_foodEatDistance;
    else
        m_arriveDistance = kDefaultArriveDistance;
}

// Holds the pet still until it faces the goal heading within the tolerance. Answers true even in
// the update that completes the turn, so walking starts one update later. The callers have checked
// the pet.
bool PetAiGoTo::UpdateTurning()
{
    Pet* pet = GetPet();
    if (!m_isTurning)
        return false;
    pet->SetAcceleration(0);
    pet->SetForwardVel(0);
    if (std::fabs(AngleDifference(m_goalHeading, YRotation(pet))) < kFacingTolerance)
        m_isTurning = false;
    return true;
}

// A turning pet returns before the base update, so time spent turning on the spot does not count
// towards the time limit.
void PetAiGoTo::Update()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    RefreshGoal();
    if (UpdateTurning())
        return;
    pet->SetForwardVel(m_speed);
    PetAi::Update();
    CheckForWalls();
}

void PetAiGoTo::OnWallAhead()
{
    Pet* pet = GetPet();
    if (!pet || m_isTurning)
        return;
    // Scales the full speed each time, so repeated calls do not slow the pet further and further.
    pet->SetForwardVel(m_speed * Avoid().slowDown);
    // Turns a little from the present heading: at 90 degrees a second, a frame of 0.02 seconds and
    // side -1 it aims 1.8 degrees lower. Side 0 keeps the heading.
    TurnTowards(YRotation(pet) + m_avoidSide * Avoid().turnRate * Engine()->GetDeltaTime());
}

// Looks for an open side, widening by 10 degrees a step. From a side angle of 30 it tries +30,
// -30, +40, -40 and so on up to 70; the positive side is tested first and so wins when both are
// open.
void PetAiGoTo::OnAvoidTimeUp()
{
    Pet* pet = GetPet();
    if (!pet || m_isTurning)
        return;
    const float h = YRotation(pet);
    m_avoidSide = 0;
    float a = Avoid().sideAngle;
    for (int attempt = 0; attempt < kSideProbes; ++attempt) {
        if (!IsBlockedAt(h + a)) {
            m_avoidSide = 1;
            return;
        }
        if (!IsBlockedAt(h - a)) {
            m_avoidSide = -1;
            return;
        }
        a += kSideProbeStep;
    }
    // Walls every way it looked: it turns about.
    m_isTurning = true;
    // Brings the reversed heading back into range: 90 becomes 270 and then -90, while -90 becomes
    // 90 directly.
    m_goalHeading = h + 180;
    if (m_goalHeading > 180)
        m_goalHeading -= 360;
    TurnTowards(m_goalHeading);
}

// Undoes the slowing of OnWallAhead, except in a turn, where the pet has to stay at rest.
void PetAiGoTo::OnWayClear()
{
    Pet* pet = GetPet();
    if (pet && !m_isTurning)
        pet->SetForwardVel(m_speed);
}

// Only a strictly nearer object wins: with the goal 5 away, one at 3 is better and one at 5 is
// not.
bool PetAiGoTo::IsBetterTarget(GameObject* object)
{
    Pet* pet = GetPet();
    if (!pet || !object)
        return false;
    const VertexBase here = pet->GetPosition();
    return (object->GetPosition() - here).Length() < (m_goal - here).Length();
}

// Without a target the goal stays as it was.
void PetAiGoTo::ChooseGoal()
{
    if (m_target)
        m_goal = CentreOf(m_target.GetPtr());
}

void PetAiGoTo::RefreshGoal()
{
    if (m_target)
        m_goal = CentreOf(m_target.GetPtr());
}

// Sweeps a small sphere from the pet along the heading for the look-ahead distance. Heading 0
// points along +z and 90 along +x, so 90 with a distance of 4 ends at x + 4. The heading needs no
// range, since only its sine and cosine are used.
bool PetAiGoTo::IsBlockedAt(float heading)
{
    Pet* pet = GetPet();
    if (!pet)
        return false;
    const VertexBase p = pet->GetPosition();
    const float y = p.y + Avoid().lookHeight;
    const double radians = DegToRad(heading);
    const float d = m_lookAheadDistance;
    const BoundingSphere start(p.x, y, p.z, kProbeRadius);
    const BoundingSphere end(p.x + d * static_cast<float>(std::sin(radians)), y,
                             p.z + d * static_cast<float>(std::cos(radians)), kProbeRadius);
    WallPolys& walls = ProbeWalls();
    // The list is shared by all probes, so hits left from the last one must go first.
    walls.clear();
    return pet->GetHeights()->GetWallsHit(start, end, walls);
}

void PetAiForage2::OnActivated()
{
    PetAiGoTo::OnActivated();
    // Has to follow the base activation, which sets the run speed.
    if (Pet* pet = GetPet())
        m_speed = pet->GetWalkSpeed();
}

// A carnivore hunts here even in updates where it is still turning, unlike in PetAiDinoFollow.
void PetAiForage2::Update()
{
    PetAiGoTo::Update();
    Pet* pet = GetPet();
    if (Dino* dino = CastByType<Dino>(pet)) {
        if (dino->IsCarnivore())
            dino->HuntPrey();
    }
}

// A wander goal is only a random point, so any object is worth leaving it for.
bool PetAiForage2::IsBetterTarget(GameObject*)
{
    return true;
}

// Tries random whole-degree headings until one has a clear line to its end point. If none has, the
// goal stays at the last blocked point, the time limit keeps its default, and a new decision is
// asked for.
void PetAiForage2::ChooseGoal()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    const VertexBase from = pet->GetPosition();
    for (int attempt = 0; attempt < kForageTries; ++attempt) {
        m_goalHeading = static_cast<float>(std::rand() % 360);
        const double radians = DegToRad(m_goalHeading);
        const float distance = Config("pet-forage-dist");
        m_goal = from + VertexBase(distance * static_cast<float>(std::sin(radians)), 0,
                                   distance * static_cast<float>(std::cos(radians)));
        if (HasLineOfSight(m_goal, LosRadius())) {
            static const float s_maxTime = Config("max-forage-time");
            m_timeLimit = s_maxTime;
            return;
        }
    }
    pet->ReDecide(kNoGoalRedecide);
}

void PetAiFollow2::OnActivated()
{
    PetAiGoTo::OnActivated();
    m_isAvoidingWall = false;
}

// Marks the detour, so that UpdateFollowing stops aiming at the goal each update and overwriting
// the heading that leads round the wall.
void PetAiFollow2::OnAvoidTimeUp()
{
    PetAiGoTo::OnAvoidTimeUp();
    m_isAvoidingWall = true;
}

// One blocked update starts the count again, so a brief glimpse past a corner does not end the
// detour.
void PetAiFollow2::CheckGoalInSight()
{
    if (HasLineOfSight(m_goal, LosRadius())) {
        ++m_clearCount;
        if (m_clearCount > kClearUpdates)
            m_isAvoidingWall = false;
    } else {
        m_clearCount = 0;
    }
}

// Needs a pet. Answers true only while the pet is still walking after its goal; false means it was
// turning or has arrived, and a caller should do no more in this update.
bool PetAiFollow2::UpdateFollowing(bool isChase)
{
    Pet* pet = GetPet();
    RefreshGoal();
    if (UpdateTurning()) {
        // UpdateTurning answered true but cleared the flag, which happens only in the update that
        // completes the turn.
        if (isChase && !m_isTurning) {
            char text[64];
            std::snprintf(text, sizeof text, " has turned to face %f\n", m_goalHeading);
            Trace(pet, text);
        }
        return false;
    }
    pet->SetForwardVel(m_speed);
    PetAi::Update();
    // Measured as the decision measures the reach, so that the decision
    // that arrival asks for finds the target within it.
    const VertexBase centre = CentreOf(pet);
    const float d = m_target ? GetReachDistance(pet, m_target.GetPtr()) : GroundDistance(centre, m_goal);
    // Stopping at 0.8 of the distance leaves a margin: with an arrive distance of 1.5 the pet goes
    // on to under 1.2, so a target that moves slightly is still within the decision's reach of
    // 1.5.
    if (d < kArriveShare * m_arriveDistance) {
        if (!isChase) {
            pet->ReDecide(0);
            return false;
        }
        Trace(pet, " is close enough to target.\n");
        // Held: the switch lets go of this behaviour's target.
        const SharedPtr<GameObject> target = m_target;
        // Prey is eaten straight away, without a new decision in which it could slip out of reach.
        if (dynamic_cast<Pet*>(target.GetPtr())) {
            Trace(pet, " - target is a pet, so eat it now!\n");
            pet->SwitchBehaviour("pet-ai-eat", target.GetPtr());
        } else {
            Trace(pet, " - target is NOT a pet, go to decide state.\n");
            pet->ReDecide(0);
        }
        return false;
    }
    // Once the goal is nearer than the look-ahead distance, a probe could reach past it and find a
    // wall behind it. With a clear line the wall check is left out, so the pet can finish its
    // approach.
    if (d >= m_lookAheadDistance || !HasLineOfSight(m_goal, kCloseSightRadius))
        CheckForWalls();
    else if (isChase)
        Trace(pet, " very close, Don't use avoidance!\n");
    if (m_isAvoidingWall) {
        CheckGoalInSight();
    } else {
        // Aims afresh each update, so the pet follows a moving target.
        m_goalHeading = HeadingBetween(centre, m_goal);
        TurnTowards(m_goalHeading);
    }
    return true;
}

void PetAiFollow2::Update()
{
    if (GetPet())
        UpdateFollowing(false);
}

void PetAiDinoFollow::Update()
{
    Pet* pet = GetPet();
    // After an arrival the pet may already have been switched to eating or told to decide, so
    // hunting goes on only while the chase does.
    if (!pet || !UpdateFollowing(true))
        return;
    if (Dino* dino = CastByType<Dino>(pet))
        dino->HuntPrey();
}

// Puts the goal at the flee distance straight away from the threat, at the pet's own height. A pet
// at x 3, z 0 with a threat at x 0, z 4 gets the offset 3, -4 of length 5, hence the direction
// 0.6, -0.8. Without a threat the goal is where it stands.
void PetAiFlee2::ChooseGoal()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    const VertexBase here = pet->GetPosition();
    if (!m_target) {
        m_goal = here;
        return;
    }
    // Away from the threat in the ground plane; from a threat in the same
    // place, straight on.
    const VertexBase threat = CentreOf(m_target.GetPtr());
    float dx = here.x - threat.x;
    float dz = here.z - threat.z;
    float length = std::sqrt(dx * dx + dz * dz);
    // There is no direction to take from a zero offset, and dividing by its length would spoil the
    // goal. The heading's sine and cosine already form a unit vector, hence the length of 1.
    if (!(length > 0)) {
        const double radians = DegToRad(YRotation(pet));
        dx = static_cast<float>(std::sin(radians));
        dz = static_cast<float>(std::cos(radians));
        length = 1;
    }
    m_goal = here + VertexBase(dx / length * kFleeDistance, 0, dz / length * kFleeDistance);
}

}

/*
 * Moves an object along its heading and down under gravity, and gathers the floors and walls
 * around it. RunController hands the frame to the controller, which calls back into Move and then,
 * on reaching a floor, into SetY and HitGround. The falling flag links these steps: Move changes
 * speed and heading on the ground only, while in the air it keeps both and adds the fall. During a
 * fall a positive vertical speed points down.
 */
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Matrix.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/objects/Water.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovu {

namespace {

// Distances, speeds and accelerations closer to 0 than this count as none.
constexpr float kMotionTolerance = 5e-5f;

// The heading's angle in radians uses this value of pi, not a closer one:
// headings worked out elsewhere in the same way must agree to the last bit.
constexpr double kHeadingPi = 3.14159265359;

// Loading sets the gravity of the game's configuration.
const bool s_gravityPluggedIn = (GetLoadStepHooks().setDefaultGravity = &FreeMovingGameObject::SetDefaultGravity, true);

}

// The constructor copies this value, so a later SetDefaultGravity reaches only objects made
// afterwards.
float FreeMovingGameObject::s_defaultGravity = 3.0f;

FreeMovingGameObject::FreeMovingGameObject() : m_gravity(s_defaultGravity) {}

FreeMovingGameObject::~FreeMovingGameObject()
{
    // The water keeps a raw pointer to each object inside it, so the object must leave that list
    // before it dies.
    SetWater(nullptr);
}

void FreeMovingGameObject::SetWater(Water* water)
{
    // Returning here also keeps the object from being listed twice in the same water.
    if (water == m_water)
        return;
    if (m_water) {
        std::vector<FreeMovingGameObject*>& inside = m_water->m_objectsInside;
        inside.erase(std::remove(inside.begin(), inside.end(), this), inside.end());
    }
    m_water = water;
    if (water)
        water->m_objectsInside.push_back(this);
}

void FreeMovingGameObject::SetDefaultGravity(float gravity)
{
    s_defaultGravity = gravity;
}

float FreeMovingGameObject::GetDefaultGravity()
{
    return s_defaultGravity;
}

void FreeMovingGameObject::SetOrientation(const Orientation& orientation)
{
    m_orientation = orientation;
    RecalcTransform(IdentityMatrix());
    RecalcHeadingVector();
}

void FreeMovingGameObject::RefreshHeights()
{
    Level* level = GetLevel();
    if (!level)
        return;
    RecalcCollisionVolume();
    VisibleGameObject::RefreshHeights();
    // Neighbours' volumes go into this copy, so m_heights stays free of them. Starting from a
    // fresh copy also drops the volumes added by the previous refresh.
    m_allHeights = m_heights;

    const BoundingSphere* mine = GetCollisionSphere();
    if (!mine)
        return;
    // The room's map is ordered by id, so the volumes are added in ascending
    // id order.
    GameObjectMap& neighbours =
        Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetRoomId());
    for (const auto& entry : neighbours) {
        GameObject* object = entry.second.GetPtr();
        if (object == this)
            continue;
        // The sphere test first: it is cheap and rules out nearly every
        // object of a crowded room before the type is looked at.
        const BoundingSphere* theirs = object->GetBoundingSphere();
        // A neighbour without a bounding sphere is never an obstacle, even when it has a collision
        // volume.
        if (!theirs || !mine->Intersects(*theirs))
            continue;
        VisibleGameObject* other = dynamic_cast<VisibleGameObject*>(object);
        if (!other)
            continue;
        const int state = other->GetState();
        if (state == kStateDying || state == kStateNoCollision || state == kStateHidden)
            continue;
        if (const HeightWallSet* volume = other->GetCollisionVolume())
            m_allHeights.Add(*volume);
    }
}

void FreeMovingGameObject::OnLevelGone()
{
    VisibleGameObject::OnLevelGone();
    m_allHeights.Clear();
}

void FreeMovingGameObject::ReserveHeights(const Level& level)
{
    VisibleGameObject::ReserveHeights(level);
    ReserveForRoom(level, m_allHeights, 0, 0);
}

const BoundingSphere* FreeMovingGameObject::GetCollisionSphere()
{
    const BoundingSphere* bounds = GetBoundingSphere();
    if (!bounds)
        return nullptr;
    m_collisionSphere = *bounds;
    // A fast fall covers more than the sphere in one frame; the wider
    // sphere gathers what the step may reach.
    if (m_verticalVel > 1.0f) {
        // The threshold keeps the factor above 1, so the sphere can only grow: radius 0.8 with
        // vertical speed 3 and forward speed 4 gives speed 5 and radius 4.
        const double vertical = m_verticalVel;
        const double forward = m_forwardVel;
        const double speed = std::sqrt(vertical * vertical + forward * forward);
        m_collisionSphere.SetRadius(static_cast<float>(m_collisionSphere.GetRadius() * speed));
    }
    return &m_collisionSphere;
}

void FreeMovingGameObject::Move()
{
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    if (!m_isFalling)
        m_forwardVel += dt * m_acceleration;
    else
        m_isStopOnLanding = true;
    // Each falling frame sets the flag, so the first Move after a landing halts the object,
    // whatever speed it carried through the air.
    if (m_isStopOnLanding && !m_isFalling) {
        m_forwardVel = 0;
        m_acceleration = 0;
        m_turnVel = 0;
        m_isStopOnLanding = false;
    }
    // Braking never turns into moving backwards.
    if (m_forwardVel < -kMotionTolerance && m_acceleration < -kMotionTolerance) {
        // Both values must be negative. Speed 1 with acceleration -4 over 0.5 seconds gives -1 and
        // is stopped here, while a backward speed without acceleration passes.
        m_forwardVel = 0;
        m_acceleration = 0;
    }
    // The step uses the heading vector from before this frame's turn; the turn below shows in the
    // next step.
    MoveForward(dt * m_forwardVel);
    if (!m_isFalling) {
        m_heading += dt * m_turnVel;
        RecalcHeadingVector();
    }
    Fall(dt);
    // MoveForward writes the position without updating the transform, and Fall does nothing on the
    // ground, so the transform is brought up to date here.
    RecalcTransform(IdentityMatrix());
}

void FreeMovingGameObject::MoveForward(float distance)
{
    if (std::fabs(distance) < kMotionTolerance)
        return;
    // Heading 0 moves along +z and heading 90 along +x.
    const float x = static_cast<float>(m_orientation.GetX() + distance * m_headingSin);
    const float z = static_cast<float>(m_orientation.GetZ() + distance * m_headingCos);
    m_orientation.SetVertex(VertexBase(x, m_orientation.GetY(), z));
}

void FreeMovingGameObject::SetForwardVel(float speed)
{
    // In the air the requested speed is dropped, not stored for the landing.
    if (m_isFalling)
        m_isStopOnLanding = true;
    else
        m_forwardVel = speed;
}

void FreeMovingGameObject::SetHeading(float degrees)
{
    m_heading = degrees;
    RecalcHeadingVector();
}

void FreeMovingGameObject::GetHeadingVector(float* sinOut, float* cosOut) const
{
    if (sinOut)
        *sinOut = static_cast<float>(m_headingSin);
    if (cosOut)
        *cosOut = static_cast<float>(m_headingCos);
}

void FreeMovingGameObject::RecalcHeadingVector()
{
    const double radians = m_heading / 180.0 * kHeadingPi;
    m_headingSin = std::sin(radians);
    m_headingCos = std::cos(radians);
}

void FreeMovingGameObject::SetFalling(bool isFalling)
{
    // Repeating the current state must not reset the speed and time of a fall in progress.
    if (isFalling == m_isFalling)
        return;
    m_isFalling = isFalling;
    m_fallTime = 0;
    m_verticalVel = 0;
}

void FreeMovingGameObject::SetY(float y)
{
    Orientation moved = m_orientation;
    moved.SetVertex(VertexBase(moved.GetX(), y, moved.GetZ()));
    SetOrientation(moved);
}

void FreeMovingGameObject::Fall(float dt)
{
    if (!m_isFalling)
        return;
    m_fallTime += dt;
    // Speed is updated before position: from rest, gravity 3 and a step of 0.1 give speed 0.3 and
    // a drop of 0.03.
    m_verticalVel += m_gravity * dt;
    Orientation lowered = m_orientation;
    lowered.SetVertex(VertexBase(lowered.GetX(), lowered.GetY() - m_verticalVel * dt, lowered.GetZ()));
    SetOrientation(lowered);
}

void FreeMovingGameObject::HitGround()
{
    // Bounce runs first, so OnHitGround can tell from the falling flag whether the object bounced
    // or came to rest.
    Bounce(m_bounceFactor);
    OnHitGround();
}

void FreeMovingGameObject::Bounce(float factor)
{
    // Read once for the whole run, at the first landing.
    static const float s_bounceStop = Singleton<SingleEngine>::Instance()->GetConfigFloat("bounce_stop");
    if (std::fabs(m_verticalVel) > s_bounceStop) {
        // The sign flip sends the object up, since Fall subtracts the speed: landing at 4 with
        // factor 0.5 leaves -2. The falling flag stays set, so gravity brings it down again.
        m_verticalVel = -(m_verticalVel * factor);
        m_fallTime = 0;
        return;
    }
    // SetFalling returns early for an object that is not falling, so the speed is cleared here
    // too.
    m_verticalVel = 0;
    SetFalling(false);
    OnStopFalling();
}

void FreeMovingGameObject::SetController(SharedPtr<Controller> controller)
{
    m_controller = controller;
}

void FreeMovingGameObject::RunController()
{
    if (m_controller)
        m_controller->Update(this);
}

void FreeMovingGameObject::SetCollisionVolume(SharedPtr<SolidComponent> solid)
{
    m_collisionSolid = solid;
    // The sphere is built with the identity matrix, so it is in the solid's own coordinates.
    if (m_collisionSolid)
        m_collisionSolid->CreateBoundingSphere(IdentityMatrix());
    RecalcCollisionVolume();
}

void FreeMovingGameObject::CountStuckFrame(bool isStuck)
{
    if (isStuck)
        ++m_stuckCount;
    else
        m_stuckCount = 0;
}

}

#pragma once
#include "world/objects/Controller.h"
#include "world/objects/VisibleGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu {

class Water;

// A visible object that moves by itself: characters, pets, the player,
// thrown and carried things, cameras. It goes along a heading (degrees,
// heading 0 along +z, 90 along +x) with a forward speed, an acceleration and
// a turn speed, falls under gravity (vertical speed positive downwards) and
// bounces when it lands. The heading is kept apart from the orientation's
// rotations: moving and turning change the heading only.
//
// It gathers what it can collide with: the room's floors and walls near it
// plus the collision volumes of the objects it touches. Its controller
// answers those polygons (standing, stepping, landing, walls) and calls Move
// and the falling operations. Speeds are per second; the time step is the
// engine's of the current frame.
//
// The object owns its collision solid, its controller and its polygon sets;
// the water it is in is only pointed to, and a water that goes takes its
// objects out of it first.
class FreeMovingGameObject : public VisibleGameObject {
public:
    FreeMovingGameObject();
    ~FreeMovingGameObject() override;

    // Takes the orientation, recomputes the transform under the identity
    // and the heading direction.
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override { return &m_orientation; }
    // The base gathering of the room's polygons (skipped while the collision
    // sphere has not moved), then, every call, the collision volumes of the
    // objects of the current room that the collision sphere meets. Nothing
    // outside a level.
    void RefreshHeights() override;
    // The room's polygons and the touching objects' volumes together.
    HeightWallSet* GetHeights() override { return &m_allHeights; }
    // Those too go with the level's rooms.
    void OnLevelGone() override;
    // Room in both the room's polygons and all of them.
    void ReserveHeights(const Level& level) override;
    // The bounding sphere, widened while falling fast (vertical speed above
    // 1) by the length of the velocity; null without a bounding sphere.
    const BoundingSphere* GetCollisionSphere() override;

    virtual void Hook30() {}
    // One frame of motion: accelerate, move along the heading, turn, fall.
    // A falling object neither accelerates nor turns, and comes to a full
    // stop at its first move after landing.
    virtual void Move();
    virtual void Hook32() {}
    // After each landing, once the bounce has been worked out.
    virtual void OnHitGround() {}
    // When a bounce ends the fall.
    virtual void OnStopFalling() {}

    // The gravity that objects made from now on start with; an object keeps
    // the gravity it was made with.
    static void SetDefaultGravity(float gravity);
    static float GetDefaultGravity();
    float GetGravity() const { return m_gravity; }

    // While falling the speed stays and the object stops on landing instead.
    void SetForwardVel(float speed);
    float GetForwardVel() const { return m_forwardVel; }
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
    float GetAcceleration() const { return m_acceleration; }
    void SetTurnVel(float degreesPerSecond) { m_turnVel = degreesPerSecond; }
    float GetTurnVel() const { return m_turnVel; }

    void SetHeading(float degrees);
    float GetHeading() const { return m_heading; }
    // The heading's (sin, cos); (0, 0) until the direction is first worked
    // out, so a new object does not move forward.
    void GetHeadingVector(float* sinOut, float* cosOut) const;
    void RecalcHeadingVector();
    // Moves by the distance along the heading; distances below 5e-5 move
    // nothing.
    void MoveForward(float distance);

    // A change of the flag restarts the fall time and the vertical speed at
    // 0; setting the same value changes nothing.
    void SetFalling(bool isFalling);
    bool IsFalling() const { return m_isFalling; }
    float GetVerticalVel() const { return m_verticalVel; }
    void SetVerticalVel(float speed) { m_verticalVel = speed; }
    float GetFallTime() const { return m_fallTime; }
    float GetFallStartHeight() const { return m_fallStartHeight; }
    void SetFallStartHeight(float height) { m_fallStartHeight = height; }
    float GetLandingHeight() const { return m_landingHeight; }
    void SetLandingHeight(float height) { m_landingHeight = height; }
    float GetBounceFactor() const { return m_bounceFactor; }
    void SetBounceFactor(float factor) { m_bounceFactor = factor; }
    bool IsStopOnLanding() const { return m_isStopOnLanding; }

    float GetY() const { return m_orientation.GetY(); }
    // Through SetOrientation, so the transform follows.
    void SetY(float y);

    // Only while falling: the vertical speed grows by gravity and the object
    // drops by the new speed over dt.
    void Fall(float dt);
    // The controller found the floor under a falling object: bounce, then
    // OnHitGround.
    void HitGround();
    // Above the configured "bounce_stop" speed the object leaves the floor
    // upwards with the share factor of its speed and keeps falling; at or
    // below it the fall ends.
    void Bounce(float factor);

    void SetController(SharedPtr<Controller> controller);
    SharedPtr<Controller> GetController() const { return m_controller; }
    // The controller's update of this object; nothing without a controller.
    void RunController();

    // Stores the solid, computes its sphere under the identity and refills
    // the collision volume (RecalcCollisionVolume).
    void SetCollisionVolume(SharedPtr<SolidComponent> solid);
    SharedPtr<SolidComponent> GetCollisionSolid() const { return m_collisionSolid; }

    // Set by the water volume when the object enters or leaves it; the
    // water keeps a list of the objects in it, which this keeps in step.
    void SetWater(Water* water);
    Water* GetWater() const { return m_water; }

    // Consecutive frames in which a character moved less than it asked:
    // one more when stuck, back to 0 when not.
    void CountStuckFrame(bool isStuck);
    int GetStuckCount() const { return m_stuckCount; }

protected:
    bool HasCollisionSolid() const override { return static_cast<bool>(m_collisionSolid); }

    float m_gravity;
    float m_verticalVel = 0;
    bool m_isFalling = false;
    float m_fallTime = 0;
    float m_landingHeight = 0;
    float m_bounceFactor = 0.5f;
    Orientation m_orientation;
    float m_forwardVel = 0;
    bool m_isStopOnLanding = false;
    float m_acceleration = 0;
    float m_turnVel = 0;
    float m_heading = 0;
    double m_headingSin = 0;
    double m_headingCos = 0;
    float m_fallStartHeight = 0;
    int m_stuckCount = 0;
    HeightWallSet m_allHeights;
    SharedPtr<SolidComponent> m_collisionSolid;
    SharedPtr<Controller> m_controller;
    BoundingSphere m_collisionSphere;

private:
    // A water that goes clears m_water of the objects in it.
    friend class Water;

    // Set only through SetWater.
    Water* m_water = nullptr;

    static float s_defaultGravity;
};

}

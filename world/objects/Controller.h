#pragma once
#include "foundation/core/Shareable.h"

#include <vector>

namespace Tovu {

class BoundingSphere;
class FreeMovingGameObject;
class WallPoly;

// Moves one free-moving object for one frame and answers its collisions
// with the floors and walls the object gathered around itself: standing on
// floors, stepping up and down, starting and ending a fall, and pushing the
// object back out of walls. Controllers keep no state of their own; the
// falling flag, the speeds and the landing height live in the object. The
// shared steps are virtual so that a game's controller can change one.
//
// Tuning values come from the game configuration: the step height and the
// least push-back distances when the engine loads (LoadSettings), the push
// scale and the bounds of the play area the first time they are used.
class Controller : public Shareable {
public:
    ~Controller() override = default;

    // One frame of movement and collision response.
    virtual void Update(FreeMovingGameObject* object) = 0;
    // Puts the object onto the highest floor near its height, within a band
    // of at least 1 above and below (wider while it moves vertically fast):
    // a resting object steps onto it, or starts to fall when it lies more
    // than fallTolerance below; a falling object lands on it.
    virtual void HandleFloor(FreeMovingGameObject* object, float fallTolerance);
    // Moves the object (FreeMovingGameObject::Move), handles the floor, then
    // pushes it back out of the walls that its swept sphere ran into. Only x
    // and z are changed by the walls.
    virtual void CollideWithWalls(FreeMovingGameObject* object, float fallTolerance);
    // Pushes the new position out along the wall's normal, by the share of
    // the movement that went into the wall (never less than a minimum,
    // larger while falling). Moving away from the wall, or a degenerate wall
    // or movement, leaves (newX, newZ) as it is.
    virtual void PushBackFromWall(FreeMovingGameObject* object, const WallPoly* wall, float oldX, float oldZ,
                                  float newX, float newZ, float* outX, float* outZ);
    // Each wall of the list in turn, each push starting from the result of
    // the one before.
    virtual void PushBackFromWalls(FreeMovingGameObject* object, const std::vector<WallPoly>* walls, float oldX,
                                   float oldZ, float newX, float newZ, float* outX, float* outZ);
    // Called first by CollideWithWalls.
    virtual void BeginCollision(FreeMovingGameObject* object) { (void)object; }

    // Reads the step height and the least push-back distances and approach
    // from the game configuration; the engine's loading does this once.
    static void LoadSettings();

    // A sphere moving from one sphere to the other runs into a gathered
    // wall steeper than a floor. False without both spheres.
    bool HitsWall(FreeMovingGameObject* object, const BoundingSphere* from, const BoundingSphere* to);
    // PushBackFromWall into outX and outZ, then turns the object away from
    // the wall by reflecting its y rotation about the wall's normal. The
    // object's position is not changed.
    void PushBackAndTurn(FreeMovingGameObject* object, const WallPoly* wall, float oldX, float oldZ, float newX,
                         float newZ, float* outX, float* outZ);

protected:
    // The step height that the engine's controllers pass as fall tolerance.
    static float GetMaxStepHeight();
};

// The default controller of characters: moves against walls and floors,
// keeps the character inside the play area's bounds, and pushes it out of
// walls it overlaps standing still.
class CharacterControl : public Controller {
public:
    void Update(FreeMovingGameObject* object) override;
};

// Only lets the object drop onto the floor: no wall test, and a resting
// object is not snapped to the floor.
class FallDownController : public Controller {
public:
    void Update(FreeMovingGameObject* object) override;
    void HandleFloor(FreeMovingGameObject* object, float fallTolerance) override;
};

}

#pragma once
#include "foundation/math/VertexBase.h"
#include "zoo/behaviours/PetAi.h"

namespace Tovu {

class GameObject;

// Going to a goal point: on activation the pet chooses its goal and, when
// it does not face it within 5 degrees, turns on the spot (at speed 0) until
// it does; then it runs along its heading. While the wall probe finds a
// wall ahead it slows down and veers towards its avoid side; once a wall has
// stayed ahead for the check time it probes 15, 25, 35, 45 and 55 degrees to
// either side (the + side first) for a free direction and veers that way,
// and when all ten are blocked it turns about. The plain go-to neither
// re-aims at the goal nor tests arrival: the time limit ends it.
//
// The goal is the target's bounding-sphere centre, chosen on activation and
// refreshed at every update; the behaviours below choose otherwise. The
// avoid side carries over from one use to the next.
class PetAiGoTo : public PetAi {
public:
    static constexpr float kFacingTolerance = 5.0f;

    void OnActivated() override;
    void Update() override;
    // Veers: slower, turning towards the avoid side at "avoid-turn-degs"
    // degrees a second; nothing while turning on the spot.
    void OnWallAhead() override;
    // Chooses the avoid side by probing, or turns about.
    void OnAvoidTimeUp() override;
    // Back to full speed; nothing while turning on the spot.
    void OnWayClear() override;
    // True for an object strictly nearer the pet than the goal.
    bool IsBetterTarget(GameObject* object) override;

    virtual void ChooseGoal();
    virtual void RefreshGoal();

    // Whether a sphere of radius 0.1 swept from the pet's position raised by
    // "avoid-look-height" to the look-ahead distance along the heading (in
    // degrees), at that height, meets a wall of the pet's floor-and-wall set.
    bool IsBlockedAt(float heading);

    const VertexBase& GetGoal() const { return m_goal; }
    float GetGoalHeading() const { return m_goalHeading; }
    bool IsTurning() const { return m_isTurning; }
    float GetSpeed() const { return m_speed; }
    float GetAvoidSide() const { return m_avoidSide; }
    float GetArriveDistance() const { return m_arriveDistance; }

protected:
    // The update while turning on the spot: speed 0 until the pet faces the
    // goal heading; true while it is still turning.
    bool UpdateTurning();

    float m_arriveDistance = 1.0f;
    float m_goalHeading = 0;
    bool m_isTurning = false;
    VertexBase m_goal;
    float m_speed = 0;
    float m_avoidSide = 1.0f;
};

// Wandering ("ai-forage2"): up to 20 random headings for a point
// "pet-forage-dist" away that the pet can see; it then walks there (walk
// speed, no re-aiming) for "max-forage-time" seconds. With no point in sight
// it still walks towards the last one tried and decides again after a
// second. A carnivore looks for prey while it forages.
class PetAiForage2 : public PetAiGoTo {
public:
    void OnActivated() override;
    void Update() override;
    bool IsBetterTarget(GameObject* object) override;
    void ChooseGoal() override;
    void RefreshGoal() override {}
};

// Following the target ("ai-follow2"): re-aims at the target's centre every
// update and asks for a decision once nearer than 0.8 times the arrive
// distance. Near the goal with a clear line it skips the wall probe; after
// a side was chosen at a wall it keeps veering until the goal has been in
// sight for more than 10 updates in a row.
class PetAiFollow2 : public PetAiGoTo {
public:
    void OnActivated() override;
    void Update() override;
    void OnAvoidTimeUp() override;
    void OnWayClear() override {}

    // Counts the updates with the goal in sight; more than 10 end the
    // avoiding.
    void CheckGoalInSight();
    bool IsAvoidingWall() const { return m_isAvoidingWall; }

protected:
    // The follow update up to the arrival test; false when it ended there
    // (turning, or arrived: then the arrival has been handled).
    bool UpdateFollowing(bool isChase);

    bool m_isAvoidingWall = false;
    int m_clearCount = 0;
};

// A dinosaur's chase ("dino-follow"): the follow, tracing its steps on
// standard output; arriving at a pet eats it at once, arriving at anything
// else decides again; after each steering step it looks for nearer prey.
class PetAiDinoFollow : public PetAiFollow2 {
public:
    void Update() override;
    void Draw() override {}
};

// Fleeing from the target ("ai-flee2"): the pet runs away from where the
// threat is when it starts, to a point kFleeDistance beyond its own
// position on the line from the threat through the pet, veering at walls,
// until the time limit.
class PetAiFlee2 : public PetAiGoTo {
public:
    // How far past its own position a fleeing pet aims.
    static constexpr float kFleeDistance = 10.0f;

    void ChooseGoal() override;
    void RefreshGoal() override {}
};

}

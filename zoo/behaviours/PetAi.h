#pragma once
#include "foundation/math/VertexBase.h"
#include "world/behaviours/AvoidBehaviourBase.h"

namespace Tovu {

class GameObject;
class Pet;

// The base of every pet behaviour. A pet runs exactly one at a time; the
// behaviour stays until it asks the pet to decide again, which the base
// update does once its time limit (5 seconds unless the behaviour sets its
// own) has passed. A behaviour is reused each time the pet switches to it:
// its activation resets what it needs. It drives its pet (not owned) and
// holds its target (counted).
class PetAi : public AvoidBehaviourBase {
public:
    static constexpr float kDefaultTimeLimit = 5.0f;
    // The decision's delay once a behaviour has run out.
    static constexpr float kRedecideDelay = 2.0f;

    PetAi();
    ~PetAi() override;

    // Elapsed time to 0, the time limit to 5 seconds, no acceleration.
    void OnActivated() override;
    // Stops any acceleration, counts the time and asks for a new decision
    // once the time limit has passed.
    void Update() override;
    void Draw() override {}

    // Whether the pet should leave this behaviour to go for the object.
    virtual bool IsBetterTarget(GameObject* object);

    // Whether a sphere of the radius moving from the pet's position to the
    // point meets no wall the pet has gathered.
    bool HasLineOfSight(const VertexBase& point, float radius);
    bool HasLineOfSight(GameObject* object, float radius);
    // Makes the heading, brought into [-180, 180], the pet's target
    // heading; the pet's update turns towards it.
    void TurnTowards(float heading);

    float GetElapsed() const { return m_elapsed; }
    float GetTimeLimit() const { return m_timeLimit; }

protected:
    // The pet driven; null when the behaviour drives no pet. Asked many
    // times a frame, so a pet found is kept while it is the one driven.
    Pet* GetPet() const;

    float m_elapsed = 0;
    float m_timeLimit = kDefaultTimeLimit;
    float m_maxForwardSpeed = 0;

private:
    mutable Pet* m_pet = nullptr;
};

// The heading in degrees from point a to point b.
float HeadingBetween(const VertexBase& a, const VertexBase& b);

// Whether a sphere of the radius moving from the pet's position to the point
// meets no wall of the pet's floor-and-wall set.
bool HasLineOfSightFrom(Pet* pet, const VertexBase& point, float radius);

// How far the target lies from the pet, as the decision measures it against
// the reach and the following measures it for arrival: one measure for
// both, so that a follower that arrives finds the target within reach.
// Prey is as far as the two positions are apart. Anything else (food) is as
// far as the gap between the two bounding spheres, 0 where they meet: the
// pet's body stops at what it walks into, and the centre of a large pet
// never comes near the food in front of it, on its back or under it.
float GetReachDistance(Pet* pet, GameObject* target);

// An egg: it only counts its time; it hatches when it is dropped.
class PetAiEgg : public PetAi {
public:
    void Update() override;
};

// Eating the target (food or prey), then standing for the time limit.
// A carnivore's camera looks at it while it eats.
class PetAiEat : public PetAi {
public:
    void OnActivated() override;
    void Update() override;
};

// Being eaten: the pet sits in the eater's mouth.
class PetAiEaten : public PetAi {
public:
    void Update() override;
};

// Setting the player a task; decides again after 3 seconds when there is
// none to set, after 4 when there is.
class PetAiSetTask : public PetAi {
public:
    void OnActivated() override;
    void Update() override {}
};

// Laying an egg once the time limit has passed.
class PetAiLayEgg : public PetAi {
public:
    void OnActivated() override;
    void Update() override;
};

// Turning to face the target; decides again once it does.
class PetAiTurn : public PetAi {
public:
    void OnActivated() override;
    void Update() override;

private:
    float m_goalHeading = 0;
};

// Wandering: a walk towards the middle of the room along a heading with a
// clear line, for "max-forage-time" seconds.
class PetAiForage : public PetAi {
public:
    void OnActivated() override;
    bool IsBetterTarget(GameObject* object) override;

    const VertexBase& GetGoal() const { return m_goal; }
    float GetHeading() const { return m_heading; }

private:
    float m_heading = 0;
    VertexBase m_goal;
};

// The wander behaviour under another name; nothing switches to it.
class PetAiAvoidObstacle : public PetAiForage {
public:
    void OnWayClear() override {}
};

// A phase of sleep: its animation for its time, then the next phase.
class PetAiSleepBase : public PetAi {
public:
    void Update() override;
    virtual void OnTimeUp() = 0;

protected:
    // Elapsed 0, the time limit, then the animation.
    void Begin(float timeLimit, const char* animation);
};

class PetAiGoToSleep : public PetAiSleepBase {
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

class PetAiSleep : public PetAiSleepBase {
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

class PetAiWakeUp : public PetAiSleepBase {
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

}

#pragma once
#include "world/objects/CharacterGameObject.h"
#include "foundation/math/Orientation.h"

namespace Tovu {

class Behaviour;
class File;
class GameObject;

// A computer-controlled character. It runs its behaviour every frame,
// hurts the player once per contact, returns to its initial placement and
// state whenever its room is entered, and dies in three timed steps:
// dying (state 9, the death animation) at once, dead (10, fading out over
// 5 seconds, not updated) after 5 seconds, hidden (2) after 10. In state 19
// (frozen) it is drawn tinted blue and ignores the player.
//
// Its record is the full character record: the meshes, "// NPC initial
// orientation", "// NPC initial state", "// NPC player damage", the
// collision volume, the bounding spheres and "// NPC shadow size".
//
// The behaviour is only pointed to: whoever attaches it keeps it alive. One
// that goes while attached leaves the NPC without a behaviour.
class Npc : public CharacterGameObject {
public:
    Npc();
    ~Npc() override;

    // Stops at the first missing or bad value, with its message.
    bool Load(File* file) override;
    void Draw() override;
    void Update() override;
    // Null ends the contact.
    void OnPlayerCollision(CharacterGameObject* player) override;
    void OnObjectCollision(GameObject* other) override { (void)other; }
    // Drops the NPC's queued messages and restores the initial orientation
    // and state.
    void OnRoomEntry() override;
    // The current orientation is written as the initial one, and 0 as the
    // initial state.
    bool Save(File* file) override;

    // The game's pets aim their behaviour with it.
    virtual void SetTarget(GameObject* target) { (void)target; }
    virtual void Die();

    // The behaviour's NPC becomes this one, then it is activated. A
    // behaviour it replaces is left driving no NPC.
    void SetBehaviour(Behaviour* behaviour);
    Behaviour* GetBehaviour() const { return m_behaviour; }

    // Every other object of this object's room that is not hidden and whose
    // bounding sphere meets object's touches it, both ways round; once a
    // contact has taken object to another room, the walk ends.
    void CollideWithObjects(GameObject* object);

    float GetPlayerDamage() const { return m_playerDamage; }
    void SetPlayerDamage(float damage) { m_playerDamage = damage; }
    bool IsTouching() const { return m_isTouching; }
    const Orientation& GetInitialOrientation() const { return m_initialOrientation; }
    void SetInitialOrientation(const Orientation& orientation) { m_initialOrientation = orientation; }
    int GetInitialState() const { return m_initialState; }
    void SetInitialState(int state) { m_initialState = state; }
    // The opacity while dead, 1 down to 0.
    float GetFade() const { return m_fade; }

protected:
    float m_playerDamage = 0;
    bool m_isTouching = false;
    Orientation m_initialOrientation;
    float m_fade = 1;
    int m_initialState = 0;

private:
    // A behaviour that goes clears m_behaviour of the NPCs it drives.
    friend class Behaviour;

    // Set only through SetBehaviour, which keeps the behaviour's list of
    // NPCs in step.
    Behaviour* m_behaviour = nullptr;

    // Takes this NPC off its behaviour's list and leaves it without one.
    void DetachBehaviour();
};

}

#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/objects/CharacterGameObject.h"

namespace Tovu {

class PetTakeable;
class VisibleGameObject;

// STAND-IN for the zookeeper, player 0's game object (id 1), until the pet
// player is built: a character with the two slots the takeables use, the
// object at hand (the one the keeper stands at and may pick up) and the
// carried object. Both slots hold counted references, and an object that
// is eaten or leaves the game is taken out of them (ForgetObject), so that
// the action key never reaches an object that is gone.
class PetPlayer : public CharacterGameObject {
public:
    static constexpr int kPlayerId = 1;

    PetPlayer();
    ~PetPlayer() override;

    // Forgets the object at hand once it is farther away than the
    // keeper's radius plus "can-carry-max-dist".
    void Update() override;

    // Ignores an object whose activation type is not activated and keeps
    // the nearer of the current object at hand and the new one; a newly
    // taken object shows its near menu.
    void SetObjectAtHand(PetTakeable* object);
    PetTakeable* GetObjectAtHand() const { return m_atHand.GetPtr(); }
    // With an object: it is carried (state 5), its carrier is the keeper,
    // it is no longer at hand, and its carried menu shows. With null: the
    // keeper carries nothing and the HUD buttons are hidden.
    void SetCarried(PetTakeable* object);
    PetTakeable* GetCarried() const { return m_carried.GetPtr(); }
    // The carried object's drop; nothing when none is carried.
    void DropCarried();
    // The action key: the carried object's carried action, else the touch
    // action of the object at hand; false when there is neither.
    bool DoAction();
    // Takes the object out of both slots (the HUD is hidden when it was
    // in either).
    void ForgetObject(PetTakeable* object);

    // STAND-IN for position mode: only the clicked object (the block being
    // positioned; not held) and the flag, which the blocks read.
    VisibleGameObject* GetClickedObject() const { return m_clicked; }
    void SetClickedObject(VisibleGameObject* object) { m_clicked = object; }
    bool IsPositionMode() const { return m_isPositionMode; }
    void SetPositionMode(bool on) { m_isPositionMode = on; }

private:
    VisibleGameObject* m_clicked = nullptr;
    bool m_isPositionMode = false;
    SharedPtr<PetTakeable> m_atHand;
    SharedPtr<PetTakeable> m_carried;
};

// Player 0's object as the keeper; null when it is none.
PetPlayer* GetPetPlayer();

}

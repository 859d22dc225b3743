#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/objects/CharacterGameObject.h"

namespace Tovu {

class PetTakeable;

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
    // The keeper tells what it touches that it does so, whichever of the
    // two the collision pass reports; being touched does nothing.
    void OnObjectCollision(GameObject* other) override;
    void OnPlayerCollision(CharacterGameObject*) override {}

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

    // The zoo-play state's calls of the keeper's mouse walking and of the
    // object in use, at the places the real keeper takes them: the mouse
    // flag is kept, a click walks nowhere yet, and no object is in use. The
    // first click of each press prints its point on standard output, "Mouse
    // on the ground at X, Y, Z." (two decimals), so that a click in the
    // running program can be followed.
    void SetMouseDown(bool isDown);
    bool IsMouseDown() const { return m_isMouseDown; }
    void ClickAt(const VertexBase& point, GameObject* object);
    PetTakeable* GetUsedObject() const { return nullptr; }
    void SendKeyToUsedObject(char key, bool down) { (void)key, (void)down; }
    void Draw2d() {}

private:
    bool m_isMouseDown = false;
    bool m_isClickNew = false;
    SharedPtr<PetTakeable> m_atHand;
    SharedPtr<PetTakeable> m_carried;
};

// Player 0's object as the keeper; null when it is none.
PetPlayer* GetPetPlayer();

}

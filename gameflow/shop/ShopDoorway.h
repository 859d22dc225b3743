#pragma once
#include "world/objects/Target.h"
#include "zoo/player/InGameRef.h"

namespace Tovu {

class CharacterGameObject;

// The shop's way in ("pet-shop-door"): an invisible sphere in the zoo that
// opens the shop ("pet-shop", after a fade-out) when the keeper walks into
// it. It opens the shop once per visit: the keeper who opened it is its
// entrant until his sphere has left the doorway's, and while there is an
// entrant, or while the tutorial box shows, touching it does nothing.
//
// The entrant is a reference that does not keep him: once the keeper has
// been erased or has left the game the doorway forgets him. Its level
// record is the target's bounding sphere; the entrant is not saved.
class ShopDoorway : public Target {
public:
    static constexpr const char* kTypeName = "pet-shop-door";

    ShopDoorway();
    ~ShopDoorway() override;

    void Draw() override {}
    const char* GetTypeName() override { return kTypeName; }
    // Forgets the entrant once his sphere no longer meets the doorway's.
    void Update() override;
    void OnPlayerCollision(CharacterGameObject* player) override;

    // The keeper who last opened the shop through the doorway, while he is
    // in the game and has not yet left its sphere; null otherwise.
    GameObject* GetEntrant() const { return m_entrant.Get(); }

private:
    InGameRef<GameObject> m_entrant;
};

// A new doorway, for the game-object factory.
GameObject* MakeShopDoorway();
// Enters "pet-shop-door" into the game-object factory.
void RegisterShopDoorway();

}

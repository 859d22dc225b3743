#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "world/objects/FreeMovingGameObject.h"

namespace Tovu {

// What a player's main button does to the player's object; the game's action
// derives from it. A control style calls Do with true on a press and false on
// a release.
class PlayerAction : public Shareable {
public:
    virtual void Do(bool down) = 0;

    // Holds the object counted, releasing the previous one.
    void SetPlayer(FreeMovingGameObject* player) { m_player = player; }
    SharedPtr<FreeMovingGameObject> GetPlayer() const { return m_player; }

private:
    SharedPtr<FreeMovingGameObject> m_player;
};

}

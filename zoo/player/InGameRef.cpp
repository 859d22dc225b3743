#include "zoo/player/InGameRef.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

GameObject* FindInGame(const GameObject* object, int id)
{
    if (!object)
        return nullptr;
    const SharedPtr<GameObject> registered = Singleton<SingleEngine>::Instance()->GetGameObject(id);
    if (registered.GetPtr() != object)
        return nullptr;
    // Eaten: gone (2), or dying in an eater's mouth or waiting to grow
    // again (9).
    const int state = registered->GetState();
    if (state == GameObject::kStateHidden || state == GameObject::kStateDying)
        return nullptr;
    return registered.GetPtr();
}

}

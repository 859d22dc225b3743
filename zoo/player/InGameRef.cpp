#include "zoo/player/InGameRef.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

GameObject* FindInGame(const GameObject* object, int id)
{
    if (!object)
        return nullptr;
    const SharedPtr<GameObject> registered = Singleton<SingleEngine>::Instance()->GetGameObject(id);
    if (registered.GetPtr() != object || registered->GetState() == GameObject::kStateHidden)
        return nullptr;
    return registered.GetPtr();
}

}

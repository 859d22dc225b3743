#include "gameflow/shop/ShopDoorway.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/objects/CharacterGameObject.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"

namespace Tovu {

ShopDoorway::ShopDoorway() = default;

ShopDoorway::~ShopDoorway() = default;

void ShopDoorway::Update()
{
    if (!m_entrant.IsSet())
        return;
    // An entrant who has left the game is forgotten too: the reference no
    // longer answers him, and nothing of his is read.
    GameObject* entrant = m_entrant.Get();
    if (!entrant || !SpheresIntersect(entrant))
        m_entrant.Clear();
}

void ShopDoorway::OnPlayerCollision(CharacterGameObject* player)
{
    if (!player || m_entrant.IsSet() || Singleton<Tutorial>::Instance()->IsVisible())
        return;
    Singleton<SingleEngine>::Instance()->ChangeState(kShopStateName, 0);
    m_entrant.Set(player);
}

GameObject* MakeShopDoorway()
{
    return new ShopDoorway;
}

void RegisterShopDoorway()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(ShopDoorway::kTypeName, &MakeShopDoorway);
}

}

#include "zoo/registration/ZooGameTypes.h"

#include "foundation/core/Singleton.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "zoo/pets/Pet.h"

namespace Tovu {

namespace {

GameObject* MakePet()
{
    return new Veg;
}

}

void RegisterZooGameTypes()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, &MakePet);
}

void UnregisterZooGameTypes()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, nullptr);
}

}

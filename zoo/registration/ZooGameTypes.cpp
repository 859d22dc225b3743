/*
 * Ties type names to creator functions on two singleton factories, one for level workers and one
 * for game objects. Registering and unregistering both go through Add, the second with a null
 * creator, so a type added to one function has to be added to the other too.
 */
#include "zoo/registration/ZooGameTypes.h"

#include "foundation/core/Singleton.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/food/PetTree.h"
#include "zoo/pets/Pet.h"
#include "zoo/workers/LevelWorkerAddPet.h"
#include "zoo/workers/LevelWorkerAddPetFood.h"

namespace Tovu {

namespace {

// The pet type needs its own creator because the object made under Pet's name is a Veg; MakeObject
// makes exactly the class it is given.
GameObject* MakePet()
{
    return new Veg;
}

template <class T>
GameObject* MakeObject()
{
    return new T;
}

template <class T>
LevelWorker* MakeWorker()
{
    return new T;
}

}

void RegisterZooGameTypes()
{
    SingleLevelWorkerFactory* workers = Singleton<SingleLevelWorkerFactory>::Instance();
    workers->Add(LevelWorkerAddPet::kTypeName, &MakeWorker<LevelWorkerAddPet>);
    workers->Add(LevelWorkerAddPetFood::kTypeName, &MakeWorker<LevelWorkerAddPetFood>);
    SingleGameObjectFactory* objects = Singleton<SingleGameObjectFactory>::Instance();
    objects->Add(PetTree::kTypeName, &MakeObject<PetTree>);
    objects->Add(Pet::kTypeName, &MakePet);
}

void UnregisterZooGameTypes()
{
    Singleton<SingleLevelWorkerFactory>::Instance()->Add(LevelWorkerAddPet::kTypeName, nullptr);
    Singleton<SingleLevelWorkerFactory>::Instance()->Add(LevelWorkerAddPetFood::kTypeName, nullptr);
    Singleton<SingleGameObjectFactory>::Instance()->Add(PetTree::kTypeName, nullptr);
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, nullptr);
}

}

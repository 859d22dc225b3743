#include "zoo/registration/ZooGameTypes.h"

#include "foundation/core/Singleton.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/blocks/Grave.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/pencil/Pencil.h"
#include "zoo/pets/Pet.h"

namespace Tovu {

namespace {

GameObject* MakePet()
{
    return new Veg;
}

template <class T>
GameObject* Make()
{
    return new T;
}

// The blocks, graves, doorways and the pencil, by type name.
struct TypeEntry {
    const char* name;
    GameObject* (*make)();
};
const TypeEntry kBlockTypes[] = {
    {Pencil::kTypeName, &Make<Pencil>},     {PetBlock::kTypeName, &Make<PetBlock>},
    {PetFence::kTypeName, &Make<PetFence>}, {PetGate::kTypeName, &Make<PetGate>},
    {PetRock::kTypeName, &Make<PetRock>},   {Grave::kTypeName, &Make<Grave>},
    {PetDoorway::kTypeName, &Make<PetDoorway>}, {Ramp::kTypeName, &Make<Ramp>},
};

}

void RegisterZooGameTypes()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, &MakePet);
    for (const TypeEntry& type : kBlockTypes)
        Singleton<SingleGameObjectFactory>::Instance()->Add(type.name, type.make);
}

void UnregisterZooGameTypes()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, nullptr);
    for (const TypeEntry& type : kBlockTypes)
        Singleton<SingleGameObjectFactory>::Instance()->Add(type.name, nullptr);
}

}

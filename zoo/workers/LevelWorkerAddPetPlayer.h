#pragma once
#include "world/levels/LevelWorkers.h"

namespace Tovu {

// "add-pet-player": the zoo's "characters" worker. Its record is that of
// the characters worker (the number of characters, then one character name
// a line), and it makes each character object a zookeeper (PetPlayer): ids
// 1, 2 and so on, each drawn as its named character, in the room current
// when the worker runs.
class LevelWorkerAddPetPlayer : public LevelWorkerAddCharacters {
public:
    static constexpr const char* kTypeName = "add-pet-player";

    const char* GetTypeName() override { return kTypeName; }
    SharedPtr<CharacterGameObject> CreateObject() override;
};

}

#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/core/Factory.h"

#include <string>

namespace Tovu {

// Makes game objects by the type name written in level-factory files. Its
// constructor registers nothing: the engine's and the game's registration
// functions add their types once, before the first level loads. Create
// answers a new, unloaded object, or null for a name nobody registered.
class SingleGameObjectFactory : public Factory<GameObject, std::string> {};

// The game gives new objects ids inside ranges of its own. An id is free
// when it is above 0 and no object in the engine's registry has it.
bool IsFreeGameObjectId(int id);
// The smallest free id in [first, last]; 0 when there is none.
int FindFreeGameObjectId(int first, int last);

}

#pragma once
#include "world/levels/LevelWorker.h"
#include "foundation/core/Factory.h"

#include <string>

namespace Tovu {

// Makes level workers by the type name written in level-factory files
// (Singleton<SingleLevelWorkerFactory>). It is made knowing the engine's
// "add_room", "characters" and "game_objects"; the game adds its own types
// once at start-up. Create answers a new, unloaded worker, or null for a
// name nobody registered.
class SingleLevelWorkerFactory : public Factory<LevelWorker, std::string> {
public:
    SingleLevelWorkerFactory();
};

}

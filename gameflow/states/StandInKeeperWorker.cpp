/*
 * Ties the type name of the character worker to a maker function in the level worker factory; the
 * worker made there differs from its base only in creating a zookeeper for its object.
 */
#include "gameflow/states/StandInKeeperWorker.h"

#include "foundation/core/Singleton.h"
#include "world/levels/LevelWorkers.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/player/PetPlayer.h"

namespace Tovu {

namespace {

// The "characters" worker whose objects are zookeepers.
class KeeperWorker : public LevelWorkerAddCharacters {
public:
    SharedPtr<CharacterGameObject> CreateObject() override
    {
        return SharedPtr<CharacterGameObject>(new PetPlayer);
    }
};

LevelWorker* MakeKeeperWorker()
{
    return new KeeperWorker;
}

}

void RegisterStandInKeeperWorker()
{
    Singleton<SingleLevelWorkerFactory>::Instance()->Add(LevelWorkerAddCharacters::kTypeName, &MakeKeeperWorker);
}

}

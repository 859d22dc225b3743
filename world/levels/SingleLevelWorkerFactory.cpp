/*
 * Registers the engine's three level worker types under their type names, each with a function
 * that makes a new one on the heap.
 */
#include "world/levels/SingleLevelWorkerFactory.h"
#include "world/levels/LevelWorkers.h"

namespace Tovu {

namespace {

template <class T>
LevelWorker* MakeWorker()
{
    return new T;
}

}

SingleLevelWorkerFactory::SingleLevelWorkerFactory()
{
    Add(LevelWorkerAddRoom::kTypeName, &MakeWorker<LevelWorkerAddRoom>);
    Add(LevelWorkerAddCharacters::kTypeName, &MakeWorker<LevelWorkerAddCharacters>);
    Add(LevelWorkerGameObjects::kTypeName, &MakeWorker<LevelWorkerGameObjects>);
}

}

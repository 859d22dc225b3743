/*
 * Finds the player, progress record and camera by asking the engine afresh on each call, so no
 * result is cached. The state tests compare the running state with the one registered under a
 * name, and the camera lookup uses them to choose whose screens to read. BuildBoxMaps turns the
 * current level's objects into new collision maps, room by room. The pet count callback is the one
 * thing kept between calls.
 */
#include "zoo/lookup/ZooLookup.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/cameras/Camera.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/objects/VisibleGameObject.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/progress/PetPlayerInfo.h"

#include <cstdio>
#include <cstring>

namespace Tovu {

namespace {

// The trees' type name: their trunks stand in the way of blocks.
constexpr const char* kTreeTypeName = "pet-tree";
PetCountSource s_petCountSource = nullptr;

bool IsCurrentState(const char* name)
{
    const SharedPtr<EngineState> current = Engine()->GetCurrentState();
    // Testing current first keeps "no state running" from matching a name whose lookup is empty
    // too.
    return current && current.GetPtr() == Engine()->GetEngineState(name).GetPtr();
}

}

GameObject* GetPlayerObject(int index)
{
    // Player 0 is object 1, because id 0 stands for "no object" in the zoo's classes.
    return Engine()->GetGameObject(index + 1).GetPtr();
}

PlayerInfo* GetPlayerInfo(int index)
{
    GameState* state = Engine()->GetGameState();
    if (!state || index < 0 || index >= state->GetNumPlayers())
        return nullptr;
    return state->GetPlayer(index);
}

bool SaveGame()
{
    // The cast gives null both for a missing player and for a record of another type, so either
    // case answers false.
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    return info && info->SaveGame();
}

Camera* GetPlayerCamera(int index)
{
    // The demo plays the zoo as the zoo-play state does, with its own
    // screens; any other screen (the shop, the menus) shows the zoo's.
    SharedPtr<EngineState> state = Engine()->GetEngineState(kZooPlayStateName);
    // This matters for the demo: when the zoo-play state is current, it already is the registered
    // state fetched above.
    if (IsCurrentState(kZooPlayStateName) || IsCurrentState(kDemoStateName))
        state = Engine()->GetCurrentState();
    const EsSplitScreen* screens = dynamic_cast<EsSplitScreen*>(state.GetPtr());
    if (!screens || index < 0 || index >= screens->GetNumPlayerScreens())
        return nullptr;
    const SharedPtr<PlayerScreen> screen = screens->GetPlayerScreen(index);
    return screen ? screen->GetCamera().GetPtr() : nullptr;
}

bool IsDemoMode()
{
    return IsCurrentState(kDemoStateName);
}

bool IsShopMode()
{
    return IsCurrentState(kShopStateName);
}

void SetProgressionPetCountSource(PetCountSource source)
{
    s_petCountSource = source;
}

int GetProgressionPetCount()
{
    return s_petCountSource ? s_petCountSource() : 0;
}

void IncPlayerStat(int index)
{
    // The index picks a counter, such as kStatEggsHatched, and not a player: the record is player
    // 0's.
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->IncStat(index);
}

void BuildBoxMaps()
{
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!level)
        return;
    for (int i = 0; i < level->GetNumRooms(); ++i) {
        Room* room = level->GetRoom(i);
        if (!room)
            continue;
        // A new map is filled first and handed to the room last. A room without blocks or trees
        // still gets its empty map, which clears the old boxes.
        SharedPtr<BoxMap> map(new BoxMap);
        for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), room->GetId())) {
            VisibleGameObject* object = dynamic_cast<VisibleGameObject*>(entry.second.GetPtr());
            if (!object || object->GetState() != 0 || !object->GetCollisionVolume())
                continue;
            if (PetBlock* block = dynamic_cast<PetBlock*>(object)) {
                map->AddBox(block->GetMapBox(), block->GetId());
            } else if (std::strcmp(object->GetTypeName(), kTreeTypeName) == 0) {
                // The trunk: 2 by 11 by 2, its base a unit below the tree.
                const VertexBase at = object->GetPosition();
                // A tree at (10, 0, 20) gives x 9 to 11, y -1 to 10 and z 19 to 21. Trees share
                // one key, so a box found under it does not tell which tree it was.
                map->AddBox(BoundingBox(at.x - 1, at.x + 1, at.y - 1, at.y + 10, at.z - 1, at.z + 1),
                            BoxMap::kTreeKey);
            }
        }
        room->SetCollisionMap(SharedPtr<CollisionMap>(map));
    }
}

}

#pragma once

namespace Tovu {

class Camera;
class GameObject;
class PlayerInfo;

// How the zoo's objects, behaviours and screens reach the player, the
// player's progress record, the zoo camera and the attract-mode flag
// without knowing which engine state runs. Every pointer answered here is
// owned elsewhere (the engine's registry, the game state, the zoo-play
// state) and is meant for the current call only. Main thread only.

// Engine state names the lookups go by.
constexpr const char* kZooPlayStateName = "pet-main";
constexpr const char* kDemoStateName = "pet-demo";
constexpr const char* kShopStateName = "pet-shop";
constexpr const char* kGameOverStateName = "pet-game-over";

// Player i is the game object with id i + 1; null when there is none.
GameObject* GetPlayerObject(int index);
// Player i of the engine's game state; null for an index outside the
// current list of players.
PlayerInfo* GetPlayerInfo(int index);
// Saves player 0's zoo and progress; true on success.
bool SaveGame();
// The camera of player screen i: the current state's when the zoo is being
// played (the zoo-play state or the demo), otherwise that of the state
// registered as "pet-main". Null before that state has made its screens,
// for a screen index it does not have, or without a camera.
Camera* GetPlayerCamera(int index);
// True while the current engine state is the attract-mode demo itself.
bool IsDemoMode();
// True while the current engine state is the shop.
bool IsShopMode();
// Rebuilds the box map of every room of the current level from the
// objects there in state 0 that have a collision volume: each block's map
// box under its id, and the trunk of each tree ("pet-tree") under the trees'
// key. Each room's new map replaces its old one.
void BuildBoxMaps();

// The number of pets the game progression counted last in the room being
// played, which the lay-egg decision compares with "max-num-pets". The
// game-flow layer counts and plugs its count in; 0 until it has.
using PetCountSource = int (*)();
void SetProgressionPetCountSource(PetCountSource source);
int GetProgressionPetCount();

// Player statistics counters the zoo counts into.
constexpr int kStatPetsEaten = 0;
constexpr int kStatEggsHatched = 1;
// Counter index of player 0's progress record raised by one; nothing when
// player 0 has no zoo progress record.
void IncPlayerStat(int index);

}

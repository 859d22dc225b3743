#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tovu {

// A drawn test of the zoo in the first level of the shipped data, loaded
// through the level server and played by a view state of the test's under
// the zoo-play state's name, with a zookeeper of the test's (and player 0's
// record "Ann") standing in it.
//
// SetUp: BeginDemo, UseConfigGravity, OpenDemoData, the test's own steps,
// StartZooLevel, then the keeper made and handed to AddKeeper. TearDown:
// ReleaseZooLevel, what the test holds besides, CloseDemoData, then
// ResetZooSingletons.
class ZooDrawnTest : public DrawnDemoTest {
protected:
    ZooDrawnTest(int width, int height, double frameSeconds) : DrawnDemoTest(width, height, frameSeconds) {}

    // Loads "level0.tovu2", makes the state the current one under the
    // zoo-play state's name (the engine keeps it) and starts the game.
    // Asserts.
    void StartZooLevel(std::unique_ptr<DemoViewState> state)
    {
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        int result = 2;
        Printed([&] {
            for (int call = 0; result == 2 && call < 10000; ++call)
                result = server->Load("level0.tovu2", false, 0, false);
        });
        ASSERT_EQ(result, 1);
        m_state = state.release();
        Engine()->RegisterEngineState(kZooPlayStateName, m_state);
        Engine()->ChangeState(kZooPlayStateName, 1);
        Engine()->StartGame(false);
        m_level = server->GetLevel();
        ASSERT_TRUE(m_level);
    }

    // The keeper, made by the test, joins room 0 of the level at the place
    // given, with player 0's record.
    void AddKeeper(PetPlayer* keeper, const VertexBase& at)
    {
        m_keeper = keeper;
        m_keeper->SetRoomId(0);
        PlaceKeeper(at);
        m_level->AddGameObject(SharedPtr<GameObject>(m_keeper));
        Engine()->GetGameState()->AddPlayer(m_info = new PetPlayerInfo(0, "Ann", false, false));
    }

    void PlaceKeeper(const VertexBase& at, float yRotation = 0)
    {
        Orientation o;
        o.SetVertex(at);
        o.SetYRot(yRotation);
        m_keeper->SetOrientation(o);
    }

    // The game objects, the level and the level server go.
    void ReleaseZooLevel()
    {
        Engine()->ClearGameObjects();
        m_level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
    }

    // The HUD, the tutorial box, the sound effects, the pet counters and
    // the activated types are as before the test.
    static void ResetZooSingletons()
    {
        Singleton<Hud>::Destroy();
        Singleton<Tutorial>::Destroy();
        Singleton<SingleSoundFxManager>::Destroy();
        Pet::ResetCounters();
        PetTakeable::ClearActivatedTypes();
    }

    // The character of the data's character list by that name, named so.
    static SharedPtr<Character> Mesh(const std::string& name)
    {
        SharedPtr<Character> mesh = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
        EXPECT_TRUE(mesh) << name;
        if (mesh)
            mesh->SetName(name);
        return mesh;
    }

    DemoViewState* m_state = nullptr;  // owned by the engine
    SharedPtr<Level> m_level;
    PetPlayer* m_keeper = nullptr;     // owned by the level
    PetPlayerInfo* m_info = nullptr;   // owned by the game state
};

}

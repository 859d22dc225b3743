#pragma once
// The zoo-play state's test fixture, shared by the files of its tests.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/GlueFile.h"
#include "gui/elements/GuiElement.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/FontManager.h"
#include "world/controls/ControlStyleJoystick.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "world/objects/CharacterGameObject.h"
#include "world/running/PlayerScreen.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/controls/ControlStylePetMouse.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/sky/PetDayNightSky.h"
#include "zoo/takeables/PetTakeable.h"
#include "zoo/houses/PetHouse.h"
#include "tests/support/DemoDataSupport.h"
#include "gameflow/progression/GameProgression.h"
#include "gameflow/styles/PetStyle.h"
#include "gui/styles/ScreenStyle.h"
#include "scene/textures/Texture.h"
#include "tests/support/RecordingState.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/zoo/collisions/MeetingPet.h"
#include "tests/zoo/hud/ZooGuiTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// Where the first entry starting with the text stands in the log; the
// log's size when there is none.
inline size_t IndexOf(const std::vector<std::string>& log, const std::string& start)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(start, 0) == 0)
            return i;
    }
    return log.size();
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts the keeper's contacts.
struct ContactCounter : TestGameObject {
    explicit ContactCounter(int id) : TestGameObject(id) { hasSphere = true; }
    void OnPlayerCollision(CharacterGameObject* player) override { contacts += player ? 1 : 0; }
    int contacts = 0;
};

// A fresh engine (with a save folder of its own) in a 640 by 480 window, a
// fresh level server, the build's data archive with its characters and
// fonts loaded as the start-up leaves them, the state under test
// registered as "pet-main" beside recording states "pet-paused" and
// "other". The zoo's singletons and the activated types are made new
// before and after.
class EsPetMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ResetZooPlay();
        SetGameConfigDefaults();
        PetCamera::ResetSharedSettings();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        m_gl = TovuGLRecorder::Install();
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->RegisterEngineState("pet-main", m_state = new EsPetMain);
        m_engine->RegisterEngineState("pet-paused", new RecordingState(&m_log, "pet-paused"));
        m_engine->RegisterEngineState("other", new RecordingState(&m_log, "other"));
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ResetZooPlay();
        ReleaseZooOverlay();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    PetCamera* ZooCamera() const { return dynamic_cast<PetCamera*>(m_state->GetCamera(0).GetPtr()); }
    // One frame of the program: the engine's draw, then its update, dt
    // later.
    void Frame(double dt)
    {
        m_engine->SetTime(m_engine->GetElapsedTime() + dt);
        Printed([&] {
            m_engine->Draw();
            m_engine->Update();
        });
    }

    // Loads the state and starts a new game of player "name1" through the
    // start screen, which hands over to the state; what that printed.
    std::string LoadAndActivate()
    {
        return Printed([&] {
            EXPECT_TRUE(m_state->Load());
            EXPECT_TRUE(StartNewZoo([] { AdvanceEngineTime(1.0 / 32); }));
        });
    }
    // The next run of the program on the same save folder: a new zoo-play
    // state loaded, and player "name1" chosen again; what that printed.
    std::string StartNextRun()
    {
        m_engine->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
        m_engine->ChangeState("other", 1);
        EsPetMain* next = new EsPetMain;
        m_engine->RegisterEngineState("pet-main", next);
        m_state = next;
        return Printed([&] {
            EXPECT_TRUE(next->Load());
            EXPECT_TRUE(StartNewZoo([] { AdvanceEngineTime(1.0 / 32); }));
        });
    }

    // The pixel rectangle of screen i as the viewport call it sets.
    std::string ViewportOf(int i)
    {
        m_gl->ClearCalls();
        m_state->GetPlayerScreen(i)->SetViewport();
        return m_gl->Calls().empty() ? "" : m_gl->Calls()[0];
    }

    Level* GetLevel() const { return m_state->GetLevel(); }
    // Takes the level's furniture, tasks, eggs, trees and fruit out of
    // room 0, leaving the keeper (1) and the east gateway's portal (101)
    // and landing place (102): the room of a test that counts the room's
    // objects one by one.
    void KeepOnlyTheKeeperAndTheGateway()
    {
        std::vector<int> others;
        for (const auto& entry : m_engine->GetGameObjectsInRoom(GetLevel()->GetId(), 0)) {
            if (entry.first != 1 && entry.first != 101 && entry.first != 102)
                others.push_back(entry.first);
        }
        for (int id : others)
            m_engine->EraseGameObject(id);
    }
    void AddToRoom(GameObject* object, int room = 0)
    {
        object->SetRoomId(room);
        m_engine->AddGameObject(GetLevel()->GetId(), room, SharedPtr<GameObject>(object));
    }

    FreshEngine m_engine;
    SharedPtr<TovuGLRecorder> m_gl;
    EsPetMain* m_state = nullptr;
    std::vector<std::string> m_log;
};

}

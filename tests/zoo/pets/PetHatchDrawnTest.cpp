// A pet drawn for real on a hidden window, in the first level of the
// shipped data: an egg dropped from the keeper's hands lands on the zoo
// ground, hatches into a pet drawn from its six part meshes, and grows as
// it eats; the pixels of the pet are counted against the same frame
// without it, and the frames are written into the build folder.
#include "zoo/pets/Pet.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Frustum.h"
#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "world/cameras/SimpleCamera.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/objects/Controller.h"
#include "world/objects/Portal.h"
#include "world/running/EngineRunningBase.h"
#include "world/running/PlayerScreen.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/registration/PetGameTypes.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"
#include "tests/zoo/InertTasks.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;
// Clear of the ids of the level's own pets, 5000 to 5003.
constexpr int kEggId = 5010;
// Off the camera's view, where the keeper stands while the pet is counted.
const VertexBase kKeeperAway(20, 0, -20);

// The running zoo for the test: one screen over the whole window, seen
// from above and in front of the middle of the ground; the scenery, then
// the early pass (where pets are drawn), then the rest, as the zoo-play
// state draws.
class PetViewState : public EngineRunningBase {
public:
    void OnNewGame() override
    {
        ClearPlayers();
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetRect(0, 0, 1, 1);
        SimpleCamera* camera = new SimpleCamera;
        Orientation eye;
        eye.SetVertex(VertexBase(0, 4, 7));
        camera->SetOrientation(eye);
        camera->SetLookAt(VertexBase(0, 0, 0));
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    void OnNewLevel() override
    {
        if (Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr())
            level->SetRoom(0);
    }
    void DrawPlayerScene() override
    {
        Level* level = GetLevel();
        if (!level)
            return;
        PrepareScene();
        Singleton<Frustum>::Instance()->Update();
        level->DrawRoom();
        DrawObjects(false, true);
        DrawObjects(false, false);
        DrawShadows();
        DrawObjects(true, false);
    }
};

class PetHatchDrawn : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        ASSERT_FALSE(DemoBuildDir().empty());
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        SetGameConfigDefaults();
        Controller::LoadSettings();
        // The gravity the start-up loading sets for the objects it makes.
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        m_context.StartDrawing();
        Engine()->InitRenderer();
        Engine()->SetViewport(kWidth, kHeight);
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        // The zoo's types the level holds.
        RegisterPetGameTypes();
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        int result = 2;
        Printed([&] {
            for (int call = 0; result == 2 && call < 10000; ++call)
                result = server->Load("level0.tovu2", false, 0, false);
        });
        ASSERT_EQ(result, 1);
        Engine()->RegisterEngineState(kZooPlayStateName, m_state = new PetViewState);
        Engine()->ChangeState(kZooPlayStateName, 1);
        Engine()->StartGame(false);
        m_level = server->GetLevel();
        ASSERT_TRUE(m_level);

        // The keeper of the level's characters worker gives way to the
        // zookeeper, at the middle of the ground.
        Engine()->EraseGameObject(PetPlayer::kPlayerId);
        m_keeper = new PetPlayer;
        m_keeper->AddCharacter(Mesh("keeper"));
        m_keeper->SetRoomId(0);
        PlaceKeeper(VertexBase(0, 0.5f, 0));
        m_level->AddGameObject(SharedPtr<GameObject>(m_keeper));
        Engine()->GetGameState()->AddPlayer(m_info = new PetPlayerInfo(0, "Ann", false, false));
        PetTakeable::ActivateType("pet");
    }
    void TearDown() override
    {
        Engine()->ClearGameObjects();
        m_level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<SingleGameObjectFactory>::Instance()->Add("portal", nullptr);
        Singleton<SingleGameObjectFactory>::Instance()->Add("portaldest", nullptr);
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
        FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
        Singleton<Hud>::Destroy();
        Singleton<Tutorial>::Destroy();
        Singleton<SingleSoundFxManager>::Destroy();
        Pet::ResetCounters();
        PetTakeable::ClearActivatedTypes();
    }

    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }

    static SharedPtr<Character> Mesh(const std::string& name)
    {
        SharedPtr<Character> mesh = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
        EXPECT_TRUE(mesh) << name;
        if (mesh)
            mesh->SetName(name);
        return mesh;
    }

    void PlaceKeeper(const VertexBase& at)
    {
        Orientation o;
        o.SetVertex(at);
        m_keeper->SetOrientation(o);
    }

    // A rabbit's egg: stage 0 the egg mesh, stage 1 the six rabbit parts.
    Pet* AddEgg()
    {
        Pet* egg = nullptr;
        Printed([&] { egg = new Veg; });
        egg->SetId(kEggId);
        egg->SetRoomId(0);
        egg->SetSpecies("rabbit");
        egg->SetStats(SharedPtr<PetStats>(new PetStats));
        SharedPtr<PetStage> shell(new PetStage("egg"));
        shell->AddMesh(Mesh("kn-egg1"));
        egg->AddStage(shell);
        SharedPtr<PetStage> grown(new PetStage("rabbit"));
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
            grown->AddMesh(Mesh(std::string("rabbit-") + part));
        egg->AddStage(grown);
        egg->SetStage(0);
        egg->SetOrientation(*m_keeper->GetOrientation());
        m_level->AddGameObject(SharedPtr<GameObject>(egg));
        return egg;
    }

    void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            m_time += kFrameSeconds;
            Engine()->SetTime(m_time);
            Engine()->Draw();
            Engine()->Update();
        }
    }

    std::vector<unsigned char> DrawFrame()
    {
        Engine()->Draw();
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(pixels.data(), kWidth, kHeight);
        return pixels;
    }

    // The pixels that the pet changes: the frame with it against the frame
    // with it hidden. The frame with the pet goes into the build folder.
    int PetPixels(Pet* pet, const std::string& pictureName)
    {
        const std::vector<unsigned char> with = DrawFrame();
        SavePng(kWidth, kHeight, with.data(), (DemoBuildDir() + "/" + pictureName).c_str());
        const int state = pet->GetState();
        pet->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        pet->SetState(state);
        int changed = 0;
        for (size_t i = 0; i < with.size(); i += 3)
            changed += (with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2]) ? 1 : 0;
        return changed;
    }

    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    InertTasks m_tasks;
    PetViewState* m_state = nullptr;
    SharedPtr<Level> m_level;
    PetPlayer* m_keeper = nullptr;
    PetPlayerInfo* m_info = nullptr;
    double m_time = 0;
    float m_oldGravity = 0;
};

TEST_F(PetHatchDrawn, AnEggDroppedOnTheGroundHatchesIntoAPetThatGrowsAsItEats)
{
    // The keeper lands on the ground.
    RunFrames(96);
    ASSERT_FALSE(m_keeper->IsFalling());
    EXPECT_NEAR(m_keeper->GetOrientation()->GetY(), 0, 1e-3);

    Pet* egg = AddEgg();
    m_keeper->SetCarried(egg);
    RunFrames(4);
    EXPECT_NEAR(egg->GetOrientation()->GetY(), 2, 1e-3);
    m_keeper->DropCarried();
    EXPECT_EQ(egg->GetState(), PetTakeable::kStateDropped);
    // It lands in a few frames, well inside the state of being just
    // dropped, and hatches.
    int framesToLand = 0;
    for (; framesToLand < 32 && egg->IsEgg(); ++framesToLand)
        RunFrames(1);
    EXPECT_LT(framesToLand, 16);
    ASSERT_FALSE(egg->IsEgg());
    EXPECT_EQ(egg->GetStage(), 1);
    EXPECT_FLOAT_EQ(egg->GetSize(), 0.5f);
    EXPECT_EQ(m_info->GetStat(kStatEggsHatched), 1);
    ASSERT_EQ(egg->GetCharacters().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(egg->GetCharacters()[i]->GetName().rfind("rabbit-", 0), 0u);

    // The hatched pet comes to rest on the ground, in view.
    RunFrames(96);
    EXPECT_FALSE(egg->IsFalling());
    EXPECT_NEAR(egg->GetOrientation()->GetY(), 0, 1e-3);
    PlaceKeeper(kKeeperAway);
    RunFrames(2);
    EXPECT_TRUE(egg->IsSeen());
    const int small = PetPixels(egg, "zoo-pet-hatched.png");
    // A rabbit half grown covers some hundreds of pixels from here.
    EXPECT_GT(small, 300);

    for (int meal = 0; meal < 7; ++meal) {
        TestTakeable* food = new TestTakeable(100 + meal, nullptr);
        food->ClearCharacters();
        food->SetRoomId(0);
        SharedPtr<GameObject> held(food);
        egg->Eat(food);
    }
    EXPECT_EQ(egg->GetSize(), 1.2f);
    RunFrames(2);
    const int grown = PetPixels(egg, "zoo-pet-grown.png");
    // 2.4 times the size: more than four times the area, say at least three.
    EXPECT_GT(grown, 3 * small);
}

}
}

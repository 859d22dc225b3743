// The core loop drawn for real on a hidden window, in the first level of
// the shipped data: a hungry rabbit asks for a yellow pear ("fruit2.comp")
// with a speech bubble over its head, turning a small model of the pear;
// once it has eaten, hearts burst over it. The frames go into the build
// folder, and the pixels the bubble and the hearts change are counted.
#include "gameflow/tasks/Task.h"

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
#include "world/objects/Controller.h"
#include "world/running/EngineRunningBase.h"
#include "world/running/PlayerScreen.h"
#include "zoo/food/PetFood.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/tasks/TaskList.h"
#include "gameflow/progression/GameProgression.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;

// One screen over the whole window looking at the rabbit from in front and
// a little above; the scenery, the early pass (pets), the rest, then the
// draw-last pass (tasks), as the zoo-play state draws.
class BubbleViewState : public EngineRunningBase {
public:
    void OnNewGame() override
    {
        ClearPlayers();
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetRect(0, 0, 1, 1);
        SimpleCamera* camera = new SimpleCamera;
        Orientation eye;
        eye.SetVertex(VertexBase(0, 2.5f, 6));
        camera->SetOrientation(eye);
        camera->SetLookAt(VertexBase(0, 1.2f, 0));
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

// A herbivore that eats the food it is given within its own update, as the
// pets' eat behaviour does. It keeps the place and heading it was given:
// left to itself it forages, and its random walk would carry the bubble
// anywhere in the picture.
class Eater : public Veg {
public:
    void Update() override
    {
        const Orientation placed = *GetOrientation();
        Veg::Update();
        SetOrientation(placed);
        if (food) {
            Eat(food);
            food = nullptr;
        }
    }
    GameObject* food = nullptr;
};

class TaskBubbleDrawn : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        ASSERT_FALSE(DemoBuildDir().empty());
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<GameProgression>::Destroy();
        ClearSceneCaches();
        SetGameConfigDefaults();
        Controller::LoadSettings();
        // The gravity the start-up loading sets for the objects it makes.
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
        // The size of the model in the bubble, as the shipped "game.cfg" sets it.
        Engine()->SetConfigValue("speech-bubble-scale", "0.2");
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        m_context.StartDrawing();
        Engine()->InitRenderer();
        Engine()->SetViewport(kWidth, kHeight);
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        int result = 2;
        Printed([&] {
            for (int call = 0; result == 2 && call < 10000; ++call)
                result = server->Load("level0.tovu2", false, 0, false);
        });
        ASSERT_EQ(result, 1);
        Engine()->RegisterEngineState(kZooPlayStateName, new BubbleViewState);
        Engine()->ChangeState(kZooPlayStateName, 1);
        Engine()->StartGame(false);
        m_level = server->GetLevel();
        ASSERT_TRUE(m_level);
        // Only what the test places, and the keeper beside the camera.
        Engine()->ClearGameObjects();
        m_keeper = new PetPlayer;
        m_keeper->SetRoomId(0);
        Orientation at;
        at.SetVertex(VertexBase(0, 0, 5));
        m_keeper->SetOrientation(at);
        m_level->AddGameObject(SharedPtr<GameObject>(m_keeper));
        Engine()->GetGameState()->AddPlayer(m_info = new PetPlayerInfo(0, "Ann", false, false));
    }
    void TearDown() override
    {
        Engine()->ClearGameObjects();
        m_level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<GameProgression>::Destroy();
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

    // A grown rabbit at the middle of the ground, facing the camera.
    Eater* AddRabbit()
    {
        Eater* pet = nullptr;
        Printed([&] { pet = new Eater; });
        pet->SetId(5000);
        pet->SetRoomId(0);
        pet->SetSpecies("rabbit");
        pet->SetStats(SharedPtr<PetStats>(new PetStats));
        pet->AddStage(SharedPtr<PetStage>(new PetStage("egg")));
        SharedPtr<PetStage> grown(new PetStage("rabbit"));
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
            grown->AddMesh(Mesh(std::string("rabbit-") + part));
        pet->AddStage(grown);
        pet->SetStage(1);
        pet->SetSize(1.0f);
        Orientation at;
        at.SetVertex(VertexBase(0, 0, -0.5f));
        pet->SetOrientation(at);
        m_level->AddGameObject(SharedPtr<GameObject>(pet));
        return pet;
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

    // The pixels the task's message changes, and how many of them lie in
    // the upper half of the window (rows counted from the bottom). The frame
    // with the message goes into the build folder.
    int MessagePixels(Task* task, const std::string& pictureName, int* upper)
    {
        const std::vector<unsigned char> with = DrawFrame();
        SavePng(kWidth, kHeight, with.data(), (DemoBuildDir() + "/" + pictureName).c_str());
        const int state = task->GetState();
        task->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        task->SetState(state);
        int changed = 0;
        *upper = 0;
        for (size_t i = 0; i < with.size(); i += 3) {
            if (with[i] == without[i] && with[i + 1] == without[i + 1] && with[i + 2] == without[i + 2])
                continue;
            ++changed;
            if (i / 3 / kWidth >= size_t(kHeight) / 2)
                ++*upper;
        }
        return changed;
    }

    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    SharedPtr<Level> m_level;
    PetPlayer* m_keeper = nullptr;
    PetPlayerInfo* m_info = nullptr;
    double m_time = 0;
    float m_oldGravity = 0;
};

TEST_F(TaskBubbleDrawn, AHungryPetAsksForAFruitAndHeartsBurstOnceItHasEaten)
{
    Eater* rabbit = AddRabbit();
    SharedPtr<TaskList> list(new TaskList);
    list->Add("pet-task-pet2.txt");
    rabbit->SetTaskList(list);
    PetFood* pear = new PetFood;
    pear->SetId(6000);
    pear->SetRoomId(0);
    pear->SetSolid(SolidComponent::LoadSolid("fruit2.comp"));
    Orientation lying;
    lying.SetVertex(VertexBase(2.5f, 0, 1));
    pear->SetOrientation(lying);
    m_level->AddGameObject(SharedPtr<GameObject>(pear));
    const SharedPtr<GameObject> made = CreatePetTask(rabbit);
    Task* task = dynamic_cast<Task*>(made.GetPtr());
    ASSERT_NE(task, nullptr);
    rabbit->SetTask(made);

    // Everything settles, then the rabbit has gone hungry.
    RunFrames(64);
    EXPECT_EQ(task->GetState(), '/');
    rabbit->GetStats()->timeSinceLastMeal = 10.5f;
    RunFrames(48);
    ASSERT_EQ(task->GetState(), '.');
    EXPECT_EQ(rabbit->GetWanted(), "fruit2.comp");
    int upper = 0;
    const int bubble = MessagePixels(task, "zoo-task-bubble.png", &upper);
    // The bubble stands over the rabbit's head: thousands of pixels, nearly
    // all in the upper half of the window.
    EXPECT_GT(bubble, 2000);
    EXPECT_GT(upper, bubble * 9 / 10);

    rabbit->food = pear;
    RunFrames(1);
    ASSERT_EQ(task->GetState(), '-');
    RunFrames(6);
    const int hearts = MessagePixels(task, "zoo-task-hearts.png", &upper);
    EXPECT_GT(hearts, 50);
    EXPECT_EQ(m_info->TakePendingHearts(100), 5);
}

}
}

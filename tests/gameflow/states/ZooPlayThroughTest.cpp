// A play-through of the running zoo drawn for real on a hidden window, as
// the program's frames run it (the engine's draw, then its update): from a
// new game in "level0.tovu2" the keeper picks up an egg and drops it, and
// it hatches; he shakes a fruit tree, carries a fruit to the pet, and the
// pet eats it and grows; then the game is quit, and a restarted game holds
// the grown pet. The keeper is put beside what he goes to (the walk to a
// click is the keeper's own) and acts with the action button. A picture of
// each step goes into the build folder as "playthrough-N-step.png".
//
// The steps need the level's eggs and trees; a level without them plays
// the steps it can (the new game, the quit and the restart) and the test
// is reported skipped, naming what it left out.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "gui/players/PlayerNames.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/text/FontManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;

class ZooPlayThrough : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        ASSERT_FALSE(DemoBuildDir().empty());
        ResetZoo();
        SetGameConfigDefaults();
        Controller::LoadSettings();
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(m_engine->GetConfigFloat("gravity"));
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        m_context.StartDrawing();
        m_engine->InitRenderer();
        m_engine->SetViewport(kWidth, kHeight);
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        // The shadows' texture, as the start-up loading makes it.
        ASSERT_TRUE(BasicShadow::Init());
        m_engine->RegisterEngineState("other", new RecordingState(&m_log, "other"));
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ForgetShadowTextures();
        // The overlay's pictures before the textures they point to.
        ReleaseZooOverlay();
        ResetZoo();
        FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }
    static void ResetZoo()
    {
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        Singleton<Hud>::Destroy();
        Singleton<Tutorial>::Destroy();
        Singleton<PlayerNames>::Destroy();
        PetTakeable::ClearActivatedTypes();
        Pet::ResetCounters();
    }

    // A new zoo-play state, loaded and made current, as a program start
    // does; what that printed.
    std::string StartProgram()
    {
        m_state = new EsPetMain;
        m_engine->RegisterEngineState("pet-main", m_state);
        return Printed([&] {
            EXPECT_TRUE(m_state->Load());
            m_engine->ChangeState("pet-main", 1);
        });
    }

    void RunFrames(int count)
    {
        Printed([&] {
            for (int i = 0; i < count; ++i) {
                m_time += kFrameSeconds;
                m_engine->SetTime(m_time);
                m_engine->Draw();
                m_engine->Update();
            }
        });
    }
    // Frames until the condition holds, at most the count; whether it held.
    bool RunFramesUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            RunFrames(1);
        return condition();
    }

    // The frame drawn once more, into the build folder.
    void Picture(const std::string& step)
    {
        m_engine->Draw();
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(pixels.data(), kWidth, kHeight);
        const std::string path =
            DemoBuildDir() + "/playthrough-" + std::to_string(++m_pictures) + "-" + step + ".png";
        EXPECT_TRUE(SavePng(kWidth, kHeight, pixels.data(), path.c_str())) << path;
    }

    void PutKeeperBeside(GameObject* object)
    {
        Orientation at;
        at.SetVertex(object->GetPosition() + VertexBase(0.8f, 0.5f, 0.8f));
        GetPetPlayer()->SetOrientation(at);
    }

    void PressAction()
    {
        m_engine->OnButton1(true);
        m_engine->OnButton1(false);
        RunFrames(1);
    }

    // The first object of room 0 that the test wants.
    template <class T>
    T* Find(const std::function<bool(T&)>& wanted)
    {
        for (const auto& entry : m_engine->GetGameObjects()) {
            T* object = dynamic_cast<T*>(entry.second.GetPtr());
            if (object && object->GetRoomId() == 0 && wanted(*object))
                return object;
        }
        return nullptr;
    }

    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    EsPetMain* m_state = nullptr;
    std::vector<std::string> m_log;
    double m_time = 0;
    int m_pictures = 0;
    float m_oldGravity = 0;
};

TEST_F(ZooPlayThrough, FromANewZooToAGrownPetThatIsStillThereAfterARestart)
{
    std::vector<std::string> leftOut;
    EXPECT_NE(StartProgram().find("Playing level0.tovu2.\n"), std::string::npos);
    ASSERT_NE(GetPetPlayer(), nullptr);
    RunFrames(60);
    Picture("new-zoo");

    int petId = 0;
    float grownSize = 0;
    Pet* egg = Find<Pet>([](Pet& pet) { return pet.IsEgg() && !pet.IsCarnivore(); });
    if (!egg) {
        leftOut.push_back("the egg (the level holds none)");
    } else {
        petId = egg->GetId();
        PutKeeperBeside(egg);
        ASSERT_TRUE(RunFramesUntil(60, [&] { return GetPetPlayer()->GetObjectAtHand() == egg; }));
        PressAction();
        EXPECT_EQ(GetPetPlayer()->GetCarried(), egg);
        Picture("carrying-egg");
        PressAction();
        EXPECT_EQ(GetPetPlayer()->GetCarried(), nullptr);
        EXPECT_TRUE(RunFramesUntil(300, [&] { return !egg->IsEgg(); }));
        Picture("hatched");
    }

    GameObject* tree = Find<GameObject>([](GameObject& object) { return std::strcmp(object.GetTypeName(), "pet-tree") == 0; });
    if (!tree || !petId) {
        leftOut.push_back("the tree and the fruit (the level holds no tree or no pet)");
    } else {
        Pet* pet = dynamic_cast<Pet*>(m_engine->GetGameObject(petId).GetPtr());
        ASSERT_NE(pet, nullptr);
        const float sizeBefore = pet->GetSize();
        PutKeeperBeside(tree);
        RunFrames(5);
        PressAction();
        // The fruit falls a moment after the shake.
        PetTakeable* fruit = nullptr;
        EXPECT_TRUE(RunFramesUntil(90, [&] {
            fruit = Find<PetTakeable>([](PetTakeable& food) {
                return food.GetActivationType() == "pet-food" && food.GetState() == 0;
            });
            return fruit != nullptr;
        }));
        Picture("tree-shaken");
        if (fruit) {
            PutKeeperBeside(fruit);
            ASSERT_TRUE(RunFramesUntil(60, [&] { return GetPetPlayer()->GetObjectAtHand() == fruit; }));
            PressAction();
            EXPECT_EQ(GetPetPlayer()->GetCarried(), fruit);
            PutKeeperBeside(pet);
            RunFrames(5);
            PressAction();
            Picture("fruit-for-the-pet");
            EXPECT_TRUE(RunFramesUntil(900, [&] { return pet->GetSize() > sizeBefore; }));
            grownSize = pet->GetSize();
            Picture("pet-grown");
        }
    }

    // Quit, and the next start plays the saved zoo on.
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(info, nullptr);
    Printed([&] { m_engine->GetCurrentState()->OnQuit(); });
    EXPECT_TRUE(std::filesystem::exists(info->GetZooFileName()));
    EXPECT_TRUE(std::filesystem::exists(info->GetProgressFileName()));
    const std::string zoo = info->GetZooFileName();
    m_engine->ChangeState("other", 1);
    m_engine->ClearGameObjects();
    Singleton<LevelServeOnFly>::Destroy();
    EXPECT_NE(StartProgram().find("Playing " + zoo + ".\n"), std::string::npos);
    RunFrames(30);
    Picture("restarted");
    if (petId) {
        Pet* pet = dynamic_cast<Pet*>(m_engine->GetGameObject(petId).GetPtr());
        ASSERT_NE(pet, nullptr);
        EXPECT_FALSE(pet->IsEgg());
        if (grownSize > 0) {
            EXPECT_FLOAT_EQ(pet->GetSize(), grownSize);
        }
    }

    if (!leftOut.empty()) {
        std::string steps;
        for (const std::string& step : leftOut)
            steps += (steps.empty() ? "" : "; ") + step;
        GTEST_SKIP() << "left out: " << steps;
    }
}

}
}

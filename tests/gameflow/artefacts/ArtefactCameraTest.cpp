// The camera over the build's data, without a running zoo: its record, its
// HUD menus and commands (also once the camera has gone), and the
// shutter's half second.
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/artefacts/ArtefactOrgan.h"

#include "zoo/hud/Hud.h"
#include "tests/gameflow/artefacts/ArtefactTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// As the game writes it.
const char* const kCameraRecord = "// Translation x, y, z\n-8.000000\n0.000000\n2.000000\n// Rotation x, y, z\n"
                                  "0.000000\n45.000000\n0.000000\n// Solid name\ncam.comp\n"
                                  "// Collision volume\ncam-coll.leaf\n";

class ArtefactCameraTest : public ArtefactTestWorld {
protected:
    void SetUp() override
    {
        ArtefactTestWorld::SetUp();
        if (HasFailure())
            return;
        bool isLoaded = false;
        Printed([&] { isLoaded = Singleton<Hud>::Instance()->Load(); });
        ASSERT_TRUE(isLoaded);
        m_camera = Make<ArtefactCamera>("camera", 261, kCameraRecord);
        ASSERT_TRUE(m_camera);
    }
    void TearDown() override
    {
        m_camera = SharedPtr<ArtefactCamera>();
        ArtefactTestWorld::TearDown();
    }

    static std::vector<std::string> Buttons()
    {
        std::vector<std::string> texts;
        Hud* hud = Singleton<Hud>::Instance();
        for (int i = 0; i < hud->GetNumButtons(); ++i)
            if (hud->IsShown(i))
                texts.push_back(hud->GetText(i));
        return texts;
    }

    SharedPtr<ArtefactCamera> m_camera;
};

TEST_F(ArtefactCameraTest, RecordSavesAsItLoadedAndEachMissingPartFails)
{
    EXPECT_EQ(Saved(*m_camera), std::string(kCameraRecord));
    EXPECT_EQ(m_camera->GetCollisionVolumeName(), "cam-coll.leaf");
    EXPECT_EQ(m_camera->GetSellPrice(), 100);
    EXPECT_TRUE(PetTakeable::IsTypeActivated("camera"));

    const std::string orientation = "// Translation x, y, z\n1\n0\n2\n// Rotation x, y, z\n0\n0\n0\n";
    const struct { std::string rest; const char* message; } kCases[] = {
        {"", "Expected solid name"},
        {"// Solid name\ncam.comp\n", "Expected collision volume solid name for camera"},
        {"// Solid name\ncam.comp\n// Collision volume\nno-such.leaf\n", "Bad collision volume name for camera"},
        {"// Translation x, y, z\n1\n", "Failed to load PetTakeable OR"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        std::string printed;
        const std::string record = c.rest.rfind("// Translation", 0) == 0 ? c.rest : orientation + c.rest;
        EXPECT_FALSE(Make<ArtefactCamera>("camera", 262, record, &printed));
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

TEST_F(ArtefactCameraTest, NearAndCarriedMenusOfferPickUpThenDropAndUse)
{
    m_camera->ShowNearMenu();
    EXPECT_EQ(Buttons(), std::vector<std::string>{"pick up camera"});
    m_camera->ShowCarriedMenu();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"drop", "use"}));
    // Without a running zoo "use" has no view to switch, but its menu comes.
    Singleton<Hud>::Instance()->GetCommand(1)->Do();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"take picture", "done"}));
    Singleton<Hud>::Instance()->GetCommand(1)->Do();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"drop", "use"}));
}

// Each picture taken with the button darkens the view for a little more
// than half a second, counted in the camera's own drawing.
TEST_F(ArtefactCameraTest, ShutterShowsFromThePictureForHalfASecond)
{
    EXPECT_EQ(m_camera->GetShutterTimer(), -1.0f);
    m_camera->TakePicture();
    EXPECT_EQ(m_camera->GetShutterTimer(), 0.0f);
    int frames = 0;
    for (; frames < 100 && m_camera->GetShutterTimer() >= 0; ++frames) {
        Step(0.04);
        m_camera->Draw2dInUse();
    }
    // 0.52 seconds: the 13th frame passes half a second.
    EXPECT_EQ(frames, 13);
    m_engine.GlCalls().clear();
    m_camera->Draw2dInUse();
    EXPECT_TRUE(m_engine.GlCalls().empty());
}

// The HUD keeps its commands after the camera is gone (sold, or taken out
// of the zoo): they then do nothing to it, and "done" empties the bar.
TEST_F(ArtefactCameraTest, CommandsOfACameraThatHasGoneDoNothing)
{
    m_camera->ShowCarriedMenu();
    Singleton<Hud>::Instance()->GetCommand(1)->Do();
    const SharedPtr<PetCommand> takePicture = Singleton<Hud>::Instance()->GetCommand(0);
    const SharedPtr<PetCommand> done = Singleton<Hud>::Instance()->GetCommand(1);
    UseCameraCommand use(m_camera.GetPtr());
    m_engine->EraseGameObject(261);
    m_camera = SharedPtr<ArtefactCamera>();
    EXPECT_FALSE(takePicture->Do());
    EXPECT_FALSE(use.Do());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"take picture", "done"}));
    EXPECT_FALSE(done->Do());
    EXPECT_TRUE(Buttons().empty());
}

// An artefact the game makes in code (a shop's, a task award's before its
// record is read) saves a record that loads back as it was: the zoo a quit
// writes is the zoo the next start reads.
using ArtefactSave = ArtefactTestWorld;

TEST_F(ArtefactSave, EachArtefactMadeInCodeLoadsBackFromItsOwnSave)
{
    for (const char* type : {"camera", "organ"}) {
        SCOPED_TRACE(type);
        SharedPtr<GameObject> made(Singleton<SingleGameObjectFactory>::Instance()->Create(type));
        ASSERT_TRUE(made);
        const std::string saved = Saved(*made);
        EXPECT_NE(saved.find("// Collision volume\n"), std::string::npos) << saved;
        std::string printed;
        const std::string record = saved.substr(saved.find("// Translation"));
        SharedPtr<GameObject> loaded = Make<GameObject>(type, 263, record, &printed);
        ASSERT_TRUE(loaded) << saved << printed;
        EXPECT_EQ(Saved(*loaded), saved);
    }
}

}
}

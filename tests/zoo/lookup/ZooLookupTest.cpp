/*
 * Checks the zoo's free lookup functions by changing the world beneath them and asking again. The
 * fixture registers one screen state under the zoo's name, another under the demo's and a
 * recording state under the shop's. A test gives the states cameras, switches the engine between
 * them and compares pointers, so the answer shows which state was asked.
 */
#include "zoo/lookup/ZooLookup.h"

#include "world/cameras/SimpleCamera.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A zoo-play state with a camera for each player screen.
class ScreensState : public EsSplitScreen {
public:
    // Wraps the camera in a new player screen and appends it, so a state's first call sets the
    // camera of player 0.
    void AddScreenWith(Camera* camera)
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    void DrawPlayerScene() override {}
};

class ZooLookupTest : public testing::Test {
protected:
    ZooLookupTest()
    {
        m_zoo = new ScreensState;
        m_world.Engine()->RegisterEngineState(kZooPlayStateName, m_zoo);
        m_world.Engine()->RegisterEngineState(kShopStateName, new RecordingState(&m_log, "shop"));
        m_demo = new ScreensState;
        m_world.Engine()->RegisterEngineState(kDemoStateName, m_demo);
    }

    ZooTestWorld m_world;
    ScreensState* m_zoo = nullptr;
    ScreensState* m_demo = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(ZooLookupTest, PlayerZeroIsTheObjectWithIdOne)
{
    EXPECT_EQ(GetPlayerObject(0), m_world.keeper);
    EXPECT_EQ(GetPlayerObject(1), nullptr);
    // The keeper holds id 1, so erasing that id must leave player 0 without an object.
    m_world.Engine()->EraseGameObject(1);
    EXPECT_EQ(GetPlayerObject(0), nullptr);
}

TEST_F(ZooLookupTest, PlayerInfoOutsideTheListIsNull)
{
    EXPECT_EQ(GetPlayerInfo(0), m_world.info);
    EXPECT_EQ(GetPlayerInfo(1), nullptr);
    EXPECT_EQ(GetPlayerInfo(-1), nullptr);
}

TEST_F(ZooLookupTest, BeforeTheZooHasScreensThereIsNoCamera)
{
    m_world.Engine()->ChangeState(kZooPlayStateName, 1);
    EXPECT_EQ(GetPlayerCamera(0), nullptr);
    Camera* camera = new SimpleCamera;
    // The test's own reference keeps the camera alive for the comparisons below, as the screen is
    // handed a raw pointer.
    SharedPtr<GameObject> held(camera);
    m_zoo->AddScreenWith(camera);
    EXPECT_EQ(GetPlayerCamera(0), camera);
    EXPECT_EQ(GetPlayerCamera(1), nullptr);
    EXPECT_EQ(GetPlayerCamera(-1), nullptr);
}

TEST_F(ZooLookupTest, TheShopAndTheDemoShowTheirZooCamera)
{
    SharedPtr<GameObject> zooCamera(new SimpleCamera);
    SharedPtr<GameObject> demoCamera(new SimpleCamera);
    m_zoo->AddScreenWith(static_cast<Camera*>(zooCamera.GetPtr()));
    m_demo->AddScreenWith(static_cast<Camera*>(demoCamera.GetPtr()));
    // The shop state is given no screen, so the camera found must be the zoo state's, although
    // that state is not the current one.
    m_world.Engine()->ChangeState(kShopStateName, 1);
    EXPECT_EQ(GetPlayerCamera(0), zooCamera.GetPtr());
    EXPECT_FALSE(IsDemoMode());
    EXPECT_TRUE(IsShopMode());
    m_world.Engine()->ChangeState(kDemoStateName, 1);
    EXPECT_EQ(GetPlayerCamera(0), demoCamera.GetPtr());
    EXPECT_TRUE(IsDemoMode());
    m_world.Engine()->ChangeState(kZooPlayStateName, 1);
    EXPECT_EQ(GetPlayerCamera(0), zooCamera.GetPtr());
    EXPECT_FALSE(IsDemoMode());
    EXPECT_FALSE(IsShopMode());
}

TEST_F(ZooLookupTest, SavingGoesThroughPlayerZerosProgressRecord)
{
    // A visited zoo is not saved, and that counts as success.
    m_world.info->SetNoSave(true);
    EXPECT_TRUE(SaveGame());
    // The no-save mark is still set on the record, so this failure comes from the list no longer
    // having a player 0.
    m_world.Engine()->GetGameState()->ClearPlayers();
    EXPECT_FALSE(SaveGame());
}

}
}

// Velka's shop entered from the running zoo over the build's data, drawn
// for real on a hidden window at 640 by 480 and at 1280 by 1024, the
// pictures written into the build folder.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class ShopDrawn : public PetMainDrawnTest {
protected:
    ShopDrawn(int width, int height) : PetMainDrawnTest(width, height, 1.0 / 32) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        // The shop's look is tuned in the shipped configuration.
        ASSERT_TRUE(m_engine->LoadConfig(DemoBuildDir() + "/game.cfg"));
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_isFrameOutputHidden = true;
        m_engine->RegisterEngineState(EsPetShop::kStateName, m_shop = new EsPetShop);
        bool isLoaded = false;
        const std::string printed = Printed([&] { isLoaded = m_shop->Load(); });
        ASSERT_TRUE(isLoaded) << printed;
        RunFrames(10);
        Singleton<Tutorial>::Instance()->Clear();
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
        m_engine->SetSky(SharedPtr<DayNightSkyBase>());
        Singleton<Floaters>::Destroy();
        Singleton<Flowers>::Destroy();
        ReleaseZooOverlay();
        PetCamera::ResetSharedSettings();
        CloseDemoData();
        PetTakeable::ClearActivatedTypes();
    }

    EsPetShop* m_shop = nullptr;  // owned by the engine
};

class ShopDrawnSmall : public ShopDrawn {
protected:
    ShopDrawnSmall() : ShopDrawn(640, 480) {}
};

class ShopDrawnLarge : public ShopDrawn {
protected:
    ShopDrawnLarge() : ShopDrawn(1280, 1024) {}
};

TEST_F(ShopDrawnSmall, TheShopShowsVelkaTheRowAndTheSelectedItem)
{
    Printed([&] { m_engine->ChangeState(EsPetShop::kStateName, 1); });
    RunFrames(30);
    DrawFrame("shop-640-welcome.png");
    Singleton<Tutorial>::Instance()->Clear();
    RunFrames(4);
    DrawFrame("shop-640.png");
}

TEST_F(ShopDrawnLarge, TheShopShowsVelkaTheRowAndTheSelectedItem)
{
    Printed([&] { m_engine->ChangeState(EsPetShop::kStateName, 1); });
    Singleton<Tutorial>::Instance()->Clear();
    RunFrames(30);
    DrawFrame("shop-1280.png");
}

}
}

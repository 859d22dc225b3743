#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/core/Time.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/pets/Pet.h"
#include "zoo/sky/PetDayNightSky.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/states/EsPetMain.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

// A drawn test of the running zoo over the build's data: after BeginDemo,
// OpenDemoData and the fonts the test's overlay needs, StartPetMain loads
// "pet-main" and starts a new game of player "name1" on "level0.tovu2"
// through the start screen, which hands over to "pet-main". The test's
// TearDown calls EndPetMain.
class PetMainDrawnTest : public DrawnDemoTest {
protected:
    PetMainDrawnTest(int width, int height, double frameSeconds) : DrawnDemoTest(width, height, frameSeconds) {}

    // Asserts; what the state's loading and start printed is checked for
    // the first level's start and kept off the test's output.
    void StartPetMain()
    {
        m_engine->RegisterEngineState("pet-main", m_state = new EsPetMain);
        const std::string printed = Printed([&] {
            ASSERT_TRUE(m_state->Load());
            ASSERT_TRUE(StartNewZoo([this] { AdvanceTime(); }));
        });
        EXPECT_NE(printed.find("Playing level0.tovu2.\n"), std::string::npos) << printed;
        ASSERT_NE(m_state->GetLevel(), nullptr);
        // The zoo's light follows the sky's clock: the pictures are taken at
        // noon, whenever the suite runs.
        ASSERT_NE(m_state->GetSky(), nullptr);
        Time noon;
        Printed([&] { noon = MakeTime(0, 0, 12, 15, 1, 2008); });
        m_state->GetSky()->SetClock([noon] { return noon; });
    }

    // Lets go of what the running zoo made beyond the engine's states (its
    // objects, level, sky, ambience, shadows, overlay, the demo's data and
    // the shared camera and pet settings), with the mouse button up, so
    // that the next test starts from none of it.
    void EndPetMain()
    {
        m_engine->OnMouseButton(false, false, false);
        m_engine->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
        m_engine->SetSky(SharedPtr<DayNightSkyBase>());
        Singleton<Floaters>::Destroy();
        Singleton<Flowers>::Destroy();
        ForgetShadowTextures();
        // The overlay's pictures before the textures they point to.
        ReleaseZooOverlay();
        PetCamera::ResetSharedSettings();
        CloseDemoData();
        PetTakeable::ClearActivatedTypes();
        Pet::ResetCounters();
    }

    EsPetMain* m_state = nullptr;  // owned by the engine
};

}

#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/core/SingleEngine.h"
#include "gui/players/PlayerNames.h"
#include "gui/styles/ScreenStyle.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/progression/GameProgression.h"
#include "tests/support/DemoDataSupport.h"

namespace Tovu {

// What the zoo-play state leaves behind in the singletons, made new for the
// next test: the level server, the progression, the HUD, the tutorial box,
// the roster, the online client (the start screen asks it for a new
// player's id), the camera's shared settings, the activated types and the
// pet counters; the sky, floaters, flowers and the screen style point into the
// scene caches and go before them.
inline void ResetZooPlay()
{
    Singleton<LevelServeOnFly>::Destroy();
    Singleton<GameProgression>::Destroy();
    Singleton<SingleEngine>::Instance()->SetSky(SharedPtr<DayNightSkyBase>());
    Singleton<Floaters>::Destroy();
    Singleton<Flowers>::Destroy();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    ClearSceneCaches();
    PetCamera::ResetSharedSettings();
    Singleton<Hud>::Destroy();
    Singleton<Tutorial>::Destroy();
    Singleton<PlayerNames>::Destroy();
    Singleton<PetOnline>::Destroy();
    PetTakeable::ClearActivatedTypes();
    Pet::ResetCounters();
}

}

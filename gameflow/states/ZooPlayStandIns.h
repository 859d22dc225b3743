#pragma once
#include "engine/core/DayNightSkyBase.h"
#include "gameflow/states/StandInKeyboardStyle.h"
#include "scene/lighting/Lighting.h"
#include "world/cameras/SimpleTargetCamera.h"
#include "world/running/PlayerAction.h"

namespace Tovu {

// STAND-INs for the pieces of the running zoo that other work builds, each
// named after what replaces it. The zoo-play state reaches them through the
// aliases in EsPetMain.h, at the places the real pieces take.

// STAND-IN for the zoo camera (PetCamera) until it is built: a target
// camera that keeps the target it is given but shows a fixed view over the
// zoo ground (x -24 to 24, z -24 to 16) from above and behind its middle:
// each update puts the eye at (0, 21, 27) looking at (0, 0, -3). The
// look-up amount and the top-view flag are kept but not shown; it is never
// in first person and ignores drags.
class StandInPetCamera : public SimpleTargetCamera {
public:
    // "camera_id" (40000) for the first camera of the process, then one
    // more for each.
    static int NewCameraId();

    void Update() override;
    void OnMouseDrag(int, int) override {}

    void SetLookUp(float lookUp) { m_lookUp = lookUp; }
    float GetLookUp() const { return m_lookUp; }
    void SetTopView(bool isTopView) { m_isTopView = isTopView; }
    bool IsTopView() const { return m_isTopView; }
    bool IsFirstPerson() const { return false; }

private:
    float m_lookUp = 0;
    bool m_isTopView = false;
};

// STAND-IN for the zoo's day-and-night sky (PetDayNightSky) until it is
// built: the light set "Normal.lite" at every hour, nothing drawn over the
// clear colour (the sky's blue), and an hour of the day that stays where it
// is put (11.0 at first).
class StandInPetSky : public DayNightSkyBase {
public:
    // False after a report when the light set does not load.
    bool Load();
    void SetLighting() override { m_light.Draw(); }

    float GetHour() const { return m_hour; }
    void SetHour(float hour) { m_hour = hour; }

private:
    Lighting m_light;
    float m_hour = 11.0f;
};

// STAND-IN for the floaters and flowers (Floaters, Flowers) until the
// ambience is built: nothing to load, move or draw.
class StandInFloaters {
public:
    bool Load() { return true; }
    void Update() {}
    void Draw() {}
};

class StandInFlowers {
public:
    bool Load() { return true; }
    void Update() {}
    void Draw() {}
};

// STAND-IN for the zoo's mouse control style (ControlStylePetMouse) until
// the control styles are built: the keyboard style's arrow keys walk the
// keeper, and a press of the second or third button runs the player action.
class StandInPetMouseStyle : public StandInKeyboardStyle {
public:
    void OnButton2(bool down) override { RunAction(down); }
    void OnButton3(bool down) override { RunAction(down); }
};

// STAND-IN for the zoo's action button (RoadAction) until the control
// styles are built: the keeper's action (PetPlayer::DoAction) on player 0;
// the down flag is not looked at.
class StandInRoadAction : public PlayerAction {
public:
    void Do(bool down) override;
};

// STAND-IN for the hearts and pet count of a player screen
// (DrawHeartsAndPetCount) until the hearts display is built: nothing.
inline void StandInDrawHeartsAndPetCount(int screen)
{
    (void)screen;
}

}

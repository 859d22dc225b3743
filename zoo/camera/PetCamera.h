#pragma once
#include "world/cameras/FirstPersonCamera.h"
#include "world/cameras/SimpleTargetCamera.h"

namespace Tovu {

class Message;

// The camera of a zoo-play screen. It follows its target (the keeper) from
// above and behind: the follow point lies a height above the target and a
// distance behind it along +z, the eye glides towards that point by
// "cam-switch-vel" of the remaining way per second, and the camera looks at
// the target. The height sinks to its minimum while nothing asks for the
// top view and climbs back to the maximum while something does, with the
// distance shrinking to half a unit; the look-up amount, given at the start
// of play, raises the point looked at so the camera looks up at the sky and
// falls back to 0 at 10 a second.
//
// For the camera artefact it switches to a first-person camera of its own:
// a switch blends the eye between the follow point and the target for one
// second, and the first-person view is used from the end of the blend in
// until a switch back starts.
//
// The rates are per call of Update, so exactly one caller updates the camera
// each frame: the zoo-play state. The camera belongs to no room (room id
// -1), so the pass over the room's objects neither updates nor draws it.
class PetCamera : public SimpleTargetCamera {
public:
    static constexpr int kNoRoom = -1;

    PetCamera();
    ~PetCamera() override;

    // The first call answers "camera_id" (40000 by default), each later one
    // one more.
    static int NewCameraId();
    // Forgets the ids handed out and the settings read once per process, so
    // that the next camera reads them afresh (tests start from a clean
    // process state with it).
    static void ResetSharedSettings();

    // The message's code names the object that becomes the target; a code
    // that names no object leaves the target as it is.
    void ReceiveMessage(Message* message) override;
    void Draw() override;
    void Update() override;
    // In first person they turn the first-person view; otherwise they move
    // the follow point by the frame time, pressed or released alike.
    void OnPitchMinus(bool down) override;
    void OnPitchPlus(bool down) override;
    void OnYawMinus(bool down) override;
    void OnYawPlus(bool down) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // Cleared by the zoo-play state at the start of each frame; whatever
    // needs the top view sets it again in its own update.
    void SetTopView(bool isTopView) { m_isTopView = isTopView; }
    bool IsTopView() const { return m_isTopView; }
    void SetLookUp(float lookUp) { m_lookUp = lookUp; }
    float GetLookUp() const { return m_lookUp; }
    // Switching on starts the blend into first person unless the view is
    // already first person; during a blend in, a second switch on starts it
    // again. Switching off while in first person starts the blend back.
    void SetFirstPerson(bool isOn);
    // True from the end of the blend in until a switch back starts.
    bool IsFirstPerson() const { return m_isFirstPerson; }

    float GetHeight() const { return m_height; }
    float GetDistance() const { return m_distance; }
    // 0 blending into first person, 1 blending back, 2 steady.
    int GetBlendMode() const { return m_blendMode; }
    FirstPersonCamera& GetFirstPersonCamera() { return m_firstPerson; }

private:
    static constexpr int kBlendIn = 0;
    static constexpr int kBlendOut = 1;
    static constexpr int kSteady = 2;

    // Puts the eye between the target's position (t = 0) and the follow
    // point (t = 1), with the target's rotations.
    void BlendStep(float t);
    void UpdateFollowView(float dt);

    float m_height;
    float m_distance;
    float m_lookUp = 0;
    bool m_isTopView = false;
    float m_maxHeight;
    float m_normalDistance;
    float m_minHeight;
    float m_riseSpeed;
    float m_sinkSpeed;
    bool m_isFirstPerson = false;
    FirstPersonCamera m_firstPerson;
    float m_blendTimer = 0;
    int m_blendMode = kSteady;
};

}

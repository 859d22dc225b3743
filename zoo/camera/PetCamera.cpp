/*
 * Follows a target from above and from further along z, or hands the view to a first-person
 * camera, with a one-second blend between the two. SetFirstPerson only starts a blend; Update runs
 * it, flips the first-person flag and otherwise steps whichever view is current. Drawing and
 * controls go by that flag. In the follow view the height and distance drift towards the limits of
 * the top or the normal view, and the eye chases the point they give.
 */
#include "zoo/camera/PetCamera.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"

#include <cstdlib>

namespace Tovu {

namespace {

// BlendStep takes the seconds as the share of the way, which holds because the blend lasts exactly
// 1.
constexpr float kBlendSeconds = 1.0f;
constexpr float kFirstPersonRaise = 2.0f;
constexpr float kFirstPersonYRot = 180.0f;
constexpr float kLookAtAboveLookUp = 1.0f;
constexpr float kLookUpFall = 10.0f;
constexpr float kTopViewDistance = 0.5f;
constexpr float kDistanceSpeed = 5.0f;
constexpr float kPitchMinusRise = 100.0f;
constexpr float kPitchPlusFall = 20.0f;

// Read once per process, on first use.
struct SharedSettings {
    bool isSwitchVelRead = false;
    float switchVel = 0;
    bool isIdRead = false;
    int nextId = 0;
};

SharedSettings& Shared()
{
    static SharedSettings s_settings;
    return s_settings;
}

float SwitchVel()
{
    SharedSettings& shared = Shared();
    if (!shared.isSwitchVelRead) {
        shared.switchVel = Engine()->GetConfigFloat("cam-switch-vel");
        shared.isSwitchVelRead = true;
    }
    return shared.switchVel;
}

}

PetCamera::PetCamera()
    : m_height(Engine()->GetConfigFloat("pet-cam-h")),
      m_distance(Engine()->GetConfigFloat("pet-cam-d")),
      m_maxHeight(Engine()->GetConfigFloat("pet-cam-h")),
      m_normalDistance(Engine()->GetConfigFloat("pet-cam-d")),
      m_minHeight(Engine()->GetConfigFloat("pet-cam-h-min")),
      m_riseSpeed(Engine()->GetConfigFloat("pet-cam-v-up")),
      m_sinkSpeed(Engine()->GetConfigFloat("pet-cam-v-down"))
{
    SetRoomId(kNoRoom);
}

PetCamera::~PetCamera() = default;

// Ids count up from the camera_id setting; text that is no number makes atoi start them at 0.
// After ResetSharedSettings the count starts over from the setting.
int PetCamera::NewCameraId()
{
    SharedSettings& shared = Shared();
    if (!shared.isIdRead) {
        shared.nextId = std::atoi(Engine()->GetConfigValue("camera_id").c_str());
        shared.isIdRead = true;
    }
    return shared.nextId++;
}

void PetCamera::ResetSharedSettings()
{
    Shared() = SharedSettings();
}

// The message's code is the id of the new target; an unknown id leaves the camera on its old one.
void PetCamera::ReceiveMessage(Message* message)
{
    if (!message)
        return;
    const SharedPtr<GameObject> target = Engine()->GetGameObject(message->GetCode());
    if (target)
        SetTarget(target);
}

void PetCamera::Draw()
{
    if (m_isFirstPerson)
        m_firstPerson.Draw();
    else
        SimpleTargetCamera::Draw();
}

// The flag changes in Update, not here, so asking for first person again during the blend in
// starts its timer over.
void PetCamera::SetFirstPerson(bool isOn)
{
    if (isOn && !m_isFirstPerson) {
        m_blendMode = kBlendIn;
        m_blendTimer = 0;
    } else if (!isOn && m_isFirstPerson) {
        m_blendMode = kBlendOut;
        m_blendTimer = 0;
    }
}

void PetCamera::Update()
{
    const float dt = Engine()->GetDeltaTime();
    if (m_blendMode == kBlendIn) {
        m_blendTimer += dt;
        if (m_blendTimer > kBlendSeconds) {
            m_blendMode = kSteady;
            m_isFirstPerson = true;
            if (const SharedPtr<GameObject>& target = GetTarget()) {
                Orientation head = target->GetOrientation() ? *target->GetOrientation() : Orientation();
                VertexBase at = head.GetVertex();
                at.y += kFirstPersonRaise;
                head.SetVertex(at);
                head.SetYRot(kFirstPersonYRot);
                m_firstPerson.SetOrientation(head);
            }
            m_firstPerson.ResetControls();
        } else {
            BlendStep(kBlendSeconds - m_blendTimer);
        }
        return;
    }
    if (m_blendMode == kBlendOut) {
        // Cleared at the start of the blend, so that the eye's way back out is drawn by the follow
        // view.
        m_isFirstPerson = false;
        m_blendTimer += dt;
        if (m_blendTimer > kBlendSeconds)
            m_blendMode = kSteady;
        else
            BlendStep(m_blendTimer);
        return;
    }
    if (m_isFirstPerson) {
        m_firstPerson.OnMousePos(MouseX, MouseY);
        m_firstPerson.Update();
        return;
    }
    UpdateFollowView(dt);
}

// At t = 1 the eye is at the full follow offset, at 0 on the target itself: with height 6 and
// distance 8, t = 0.75 puts it 4.5 above and 6 along z.
void PetCamera::BlendStep(float t)
{
    const SharedPtr<GameObject>& target = GetTarget();
    if (!target)
        return;
    Orientation placed = target->GetOrientation() ? *target->GetOrientation() : Orientation();
    const VertexBase at = placed.GetVertex();
    placed.SetVertex(VertexBase(at.x, at.y + t * m_height, at.z + t * m_distance));
    m_eye = placed;
}

void PetCamera::UpdateFollowView(float dt)
{
    // Runs first, so that the look-at height set below is the one that stands.
    SimpleTargetCamera::Update();
    // An absolute height: at the start of play the camera looks up into the
    // sky, then sinks back to the keeper's head.
    m_lookAt.y = m_lookUp + kLookAtAboveLookUp;
    if (m_lookUp > 0) {
        m_lookUp -= kLookUpFall * dt;
        if (m_lookUp < 0)
            m_lookUp = 0;
    }

    if (m_isTopView) {
        m_height += m_riseSpeed * dt;
        if (m_height > m_maxHeight)
            m_height = m_maxHeight;
        if (m_distance > kTopViewDistance) {
            m_distance -= kDistanceSpeed * dt;
            if (m_distance < kTopViewDistance)
                m_distance = kTopViewDistance;
        }
    } else {
        // Only the lower limit is checked here, so a height raised by OnPitchMinus sinks back
        // gradually.
        m_height -= m_sinkSpeed * dt;
        if (m_height < m_minHeight)
            m_height = m_minHeight;
        if (m_distance < m_normalDistance) {
            m_distance += kDistanceSpeed * dt;
            if (m_distance > m_normalDistance)
                m_distance = m_normalDistance;
        }
    }

    const SharedPtr<GameObject>& target = GetTarget();
    if (!target)
        return;
    const VertexBase at = target->GetPosition();
    const VertexBase follow(at.x, at.y + m_height, at.z + m_distance);
    const VertexBase eye = m_eye.GetVertex();
    // The eye covers this share of the remaining way: with a setting of 2 and a frame of 0.05
    // seconds the step is 0.1, so a gap of 10 shrinks to 9.
    const float step = dt * SwitchVel();
    m_eye.SetVertex(VertexBase(eye.x + (follow.x - eye.x) * step, eye.y + (follow.y - eye.y) * step,
                               eye.z + (follow.z - eye.z) * step));
}

// Outside first person the argument is not looked at: a call moves the camera by one frame's
// worth.
void PetCamera::OnPitchMinus(bool down)
{
    if (m_isFirstPerson)
        m_firstPerson.OnPitchMinus(down);
    else
        m_height += kPitchMinusRise * Engine()->GetDeltaTime();
}

void PetCamera::OnPitchPlus(bool down)
{
    if (m_isFirstPerson)
        m_firstPerson.OnPitchPlus(down);
    else
        m_height -= kPitchPlusFall * Engine()->GetDeltaTime();
}

// In the normal follow view a distance shortened below the usual one grows back at the same speed.
void PetCamera::OnYawMinus(bool down)
{
    if (m_isFirstPerson)
        m_firstPerson.OnYawMinus(down);
    else
        m_distance -= kDistanceSpeed * Engine()->GetDeltaTime();
}

void PetCamera::OnYawPlus(bool down)
{
    if (m_isFirstPerson)
        m_firstPerson.OnYawPlus(down);
    else
        m_distance += kDistanceSpeed * Engine()->GetDeltaTime();
}

void PetCamera::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_isFirstPerson)
        m_firstPerson.OnMouseButton(down, ctrl, shift);
    else
        Camera::OnMouseButton(down, ctrl, shift);
}

}

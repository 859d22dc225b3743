/*
 * Runs a gate as a small state machine on top of the fence: Update compares the player's sphere
 * with the gate's and moves between closed, opening, open and closing, while GetSwingAngle
 * advances the timer and gives the door's distance from its end position. The open angle is worked
 * out from the closed angle when an opening starts, so the closed angle has to be right by then;
 * SetSolid and Drop read it from the door. A lock stops all this before the swing step. Load and
 * Save handle the lock after the block's own record.
 */
#include "zoo/blocks/PetGate.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/render/TovuGL.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "scene/solids/SolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/cameras/Camera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"

#include <cmath>

namespace Tovu {

namespace {

constexpr int kLockedTutorialFlag = 11;
constexpr float kCameraToGateDelay = 1.0f;
constexpr float kCameraToPlayerDelay = 3.0f;
// Serves both as the width of the yaw bands in GetSwingDirection and as the full opening of the
// door, in degrees.
constexpr float kQuarterTurn = 90.0f;
// The lock solid name of a gate that has none (one made in code, as the
// shop makes it): an empty line would be skipped when the record is read.
constexpr const char* kNoLockSolid = "none";

float SwingTime()
{
    static const float s_time = Engine()->GetConfigFloat("gate-swing-time");
    return s_time;
}

// The first child of a composite; null for anything else or a composite
// without children.
SolidComponent* FirstChild(SolidComponent* solid)
{
    SolidComposite* composite = dynamic_cast<SolidComposite*>(solid);
    if (!composite || composite->GetNumComponents() < 1)
        return nullptr;
    return composite->GetComponent(0).GetPtr();
}

}

PetGate::PetGate()
{
    static const int s_sellPrice = TruncateToInt(Engine()->GetConfigFloat("sell-gate"));
    m_description = Localise("gate");
    m_sellPrice = s_sellPrice;
}

PetGate::~PetGate() = default;

SolidComponent* PetGate::GetDoor() const
{
    SolidComponent* frame = FirstChild(m_solid.GetPtr());
    // The door's parent must be a composite too: its first child swings.
    return frame ? FirstChild(frame) : nullptr;
}

// Compares the player's position with the middle of the box along its shorter side, then picks the
// sign by the gate's quarter. A yaw of 0 gives 405 / 90 + 2 = 6.5, cut to 6, so quarter 2; 180
// gives 8.5, so quarter 0; 270 gives 9.5, so quarter 1.
float PetGate::GetSwingDirection()
{
    GameObject* player = GetPlayerObject(0);
    const VertexBase at = player ? player->GetPosition() : GetPosition();
    const BoundingBox& box = m_collisionVolume.GetBox();
    // The quarter turn the gate faces, the remainder keeping the dividend's
    // sign. Worked out in floating point: a record may hold any angle.
    const double turns = std::trunc((double(m_orientation.GetYRot()) + 360 + 45) / kQuarterTurn + 2);
    // The remainder is taken before the cast, so a huge angle cannot overflow the int; an infinite
    // or NaN angle falls back to 2, the quarter of an unturned gate.
    const int quarter = std::isfinite(turns) ? static_cast<int>(std::fmod(turns, 4.0)) : 2;
    if (box.GetXMax() - box.GetXMin() > box.GetZMax() - box.GetZMin()) {
        const float zc = (box.GetZMin() + box.GetZMax()) / 2;
        if (at.z > zc)
            return quarter == 1 ? -1.0f : 1.0f;
        return quarter == 1 ? 1.0f : -1.0f;
    }
    const float xc = (box.GetXMin() + box.GetXMax()) / 2;
    if (at.x > xc)
        return quarter == 0 ? 1.0f : -1.0f;
    return quarter == 0 ? -1.0f : 1.0f;
}

// Each call moves the timer on, so it belongs in a frame once. With a swing time of 2 and the
// timer at 1 the result is 0.5 x cos(8) x 90, about -6.5: the door is 6.5 degrees past its end.
float PetGate::GetSwingAngle()
{
    m_swingTimer += Engine()->GetDeltaTime();
    return (1 - m_swingTimer / SwingTime()) * static_cast<float>(std::cos(8.0 * m_swingTimer * m_swingTimer)) *
           kQuarterTurn;
}

std::string PetGate::GetActivationType()
{
    return PetBlock::GetActivationType();
}

bool PetGate::Load(File* file)
{
    if (!LoadBlock(file))
        return false;
    std::string name;
    if (!file->GetDataLine(name)) {
        file->ReportError("Expected gate lock solid name");
        return false;
    }
    SharedPtr<SolidComponent> lock;
    if (name == kNoLockSolid) {
        name.clear();
    } else if (!IsBareFileName(name)) {
        file->ReportError("Bad file name, folders are not allowed: " + name);
        return false;
    } else {
        lock = SolidComponent::LoadSolid(name);
        if (!lock) {
            file->ReportError("Bad gate lock solid");
            return false;
        }
    }
    int locked = 0;
    if (!file->GetInteger(locked)) {
        file->ReportError("Expected gate locked flag");
        return false;
    }
    // Set only once the whole record has been read, so a failure on the lock lines leaves the old
    // lock in place.
    m_lockSolid = lock;
    m_lockSolidName = name;
    m_isLocked = locked != 0;
    return true;
}

bool PetGate::Save(File* file)
{
    return PetBlock::Save(file) && file->WriteComment("// Lock solid name") &&
           file->Write(m_lockSolidName.empty() ? kNoLockSolid : m_lockSolidName) &&
           file->WriteComment("// Locked flag") && file->WriteInteger(m_isLocked ? 1 : 0);
}

void PetGate::SetState(int state)
{
    PetFence::SetState(state);
    if (state == kCodeLock) {
        m_isLocked = true;
    } else if (state == kCodeUnlock) {
        m_isLocked = false;
        // Shown to the keeper: the camera goes to the gate and back.
        Camera* camera = GetPlayerCamera(0);
        if (!camera)
            return;
        Engine()->SendGameMessage(
            SharedPtr<Message>(new Message("cam to gate", kCameraToGateDelay, GetId(), camera->GetId(), GetId())));
        if (GameObject* player = GetPlayerObject(0))
            Engine()->SendGameMessage(SharedPtr<Message>(
                new Message("cam to player", kCameraToPlayerDelay, GetId(), camera->GetId(), player->GetId())));
    }
}

void PetGate::SetDoorAngle(float degrees)
{
    if (SolidComponent* door = GetDoor())
        door->GetOrientation().SetYRot(degrees);
}

void PetGate::Update()
{
    PetTakeableComp::Update();
    // A locked gate stops here, so its door keeps the angle it had and only the lock solid is
    // updated.
    if (m_isLocked) {
        if (m_lockSolid)
            m_lockSolid->Update();
        return;
    }
    if (!GetDoor())
        return;
    // Held for the frame: what the keeper touches may take him out.
    const SharedPtr<GameObject> held = Engine()->GetGameObject(PetPlayer::kPlayerId);
    PetPlayer* keeper = dynamic_cast<PetPlayer*>(held.GetPtr());
    const bool isBusy = GetState() == kStateCarried ||
                        (keeper && keeper->IsPositionMode() && keeper->GetClickedObject() == this);
    // The timer is left as it is: an open door's timer has already passed the swing time, so the
    // door shuts within this same update.
    if (isBusy && m_swingState != kClosed)
        m_swingState = kClosing;

    // Without a keeper nobody stands in the gate.
    GameObject* player = GetPlayerObject(0);
    const BoundingSphere* p = player ? player->GetBoundingSphere() : nullptr;
    const BoundingSphere* g = GetBoundingSphere();
    // A missing sphere counts as not touched, so an open gate closes when there is no player.
    const bool isTouched = p && g && g->Intersects(*p);
    switch (m_swingState) {
    case kClosed:
        if (!isBusy && isTouched) {
            m_swingDirection = GetSwingDirection();
            m_openAngle = m_closedAngle + m_swingDirection * kQuarterTurn;
            m_swingState = kOpening;
            m_swingTimer = 0;
            Singleton<SingleSoundFxManager>::Instance()->PlayWav(kCreakSound, 1.0f);
        }
        break;
    case kOpen:
        if (!isTouched) {
            m_swingState = kClosing;
            m_swingTimer = 0;
            Singleton<SingleSoundFxManager>::Instance()->PlayWav(kCreakSound, 1.0f);
        }
        break;
    case kOpening:
        // The swing angle starts near 90, so the door leaves the closed angle without a jump: with
        // closed 0, direction 1 and open 90, the first step is about 90 - 90 = 0.
        SetDoorAngle(m_openAngle - m_swingDirection * GetSwingAngle());
        RecalcCollisionVolume();
        if (m_swingTimer > SwingTime()) {
            // Past the swing time the formula no longer gives 0, so the end angle is set exactly.
            SetDoorAngle(m_openAngle);
            m_swingState = kOpen;
            RecalcCollisionVolume();
            TellRoomGateChanged(this);
        }
        break;
    case kClosing:
        SetDoorAngle(m_closedAngle + m_swingDirection * GetSwingAngle());
        if (m_swingTimer > SwingTime()) {
            SetDoorAngle(m_closedAngle);
            m_swingState = kClosed;
            RecalcCollisionVolume();
        }
        break;
    default:
        break;
    }
}

void PetGate::Draw()
{
    PetFence::Draw();
    if (!m_isLocked || !m_lockSolid)
        return;
    TovuGL::PushMatrix();
    m_orientation.Draw();
    m_lockSolid->Draw();
    TovuGL::PopMatrix();
}

void PetGate::OnPlayerCollision(CharacterGameObject* player)
{
    if (m_isLocked) {
        Singleton<Tutorial>::Instance()->ShowOnce(Localise("This gate is locked for now."), kLockedTutorialFlag);
        return;
    }
    PetFence::OnPlayerCollision(player);
}

void PetGate::OnPickedUp()
{
    // Shut before the fence handles the pick-up, so the solid is carried with its door at the
    // closed angle.
    SetDoorAngle(m_closedAngle);
    m_swingState = kClosed;
    PetFence::OnPickedUp();
}

// The door is read again even after a refused drop; OnPickedUp has already put it at the closed
// angle.
void PetGate::Drop()
{
    PetFence::Drop();
    if (SolidComponent* door = GetDoor())
        m_closedAngle = door->GetOrientation().GetYRot();
}

// Goes straight to PetBlock, past the fence, and counts the move under the gates' own statistic.
void PetGate::SetMoved()
{
    PetBlock::SetMoved();
    IncPlayerStat(kStatGatesMoved);
}

void PetGate::SetSolid(SharedPtr<SolidComponent> solid)
{
    PetFence::SetSolid(solid);
    if (!m_solid)
        return;
    if (SolidComponent* door = GetDoor()) {
        m_closedAngle = door->GetOrientation().GetYRot();
        return;
    }
    Engine()->ReportError("The gate's solid has no door, so the gate stands as a fence: " + m_solid->GetName());
}

}

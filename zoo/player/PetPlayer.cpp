#include "zoo/player/PetPlayer.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Angle.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Hud.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/takeables/PetTakeable.h"

#include <cmath>

namespace Tovu {

namespace {

// The "rotate" button turns the positioned object by this much.
constexpr float kRotateStep = 90.0f;
// The destination sign floats this far above the destination.
constexpr float kSignHeight = 1.0f;
// How far ahead a keeper that enters a room while moving walks on.
constexpr float kWalkOnDistance = 2.0f;

Hud* GetHud()
{
    return Singleton<Hud>::Instance();
}

float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

float DistanceBetween(GameObject* a, GameObject* b)
{
    return (a->GetPosition() - b->GetPosition()).Length();
}

// The zoo camera of player screen 0, whose top view the keeper asks for
// while it positions a block; null without one.
PetCamera* ScreenZeroCamera()
{
    return dynamic_cast<PetCamera*>(GetPlayerCamera(0));
}

void SetCameraTopView(bool isOn)
{
    if (PetCamera* camera = ScreenZeroCamera())
        camera->SetTopView(isOn);
}

void LeaveCameraFirstPerson()
{
    if (PetCamera* camera = ScreenZeroCamera())
        camera->SetFirstPerson(false);
}

// A block notes every frame in which it is positioned (fences, gates and
// rocks count it in the player's statistics).
void NoteBlockMoved(VisibleGameObject* object)
{
    if (PetBlock* block = dynamic_cast<PetBlock*>(object))
        block->SetMoved();
}

// The height of the box around the object's collision volume; 0 for an
// object without one (an empty box spans a negative height).
float VolumeHeight(VisibleGameObject* object)
{
    const HeightWallSet* volume = object->GetCollisionVolume();
    if (!volume)
        return 0;
    const float height = volume->GetBox().GetYMax() - volume->GetBox().GetYMin();
    return height > 0 ? height : 0;
}

// Draws the solid at the position, under the renderer's current matrix.
void DrawSolidAt(SolidComponent* solid, const VertexBase& position)
{
    Orientation placed;
    placed.SetVertex(position);
    TovuGL::PushMatrix();
    placed.Draw();
    solid->Draw();
    TovuGL::PopMatrix();
}

}

PetPlayer::PetPlayer()
{
    SetId(kPlayerId);
    SetHeading(0);
    m_sphereRadius = 0.4f;
    m_destinationSign = SolidComponent::LoadSolid("arrow.leaf");
    m_atHandArrow = SolidComponent::LoadSolid("lusk-flag-arrow.move");
    // A trail that does not load draws nothing.
    m_trail.Load();
}

PetPlayer::~PetPlayer()
{
    // The carried object is alive while it is linked to this keeper; it
    // must not keep pointing at a keeper that is gone.
    PetTakeable* carried = m_carried;
    m_carried = nullptr;
    if (carried && carried->GetCarrier() == this)
        carried->SetCarrier(nullptr);
}

void PetPlayer::Draw()
{
    m_trail.Draw();
    if (m_isWalking && !IsDemoMode() && m_destinationSign)
        DrawSolidAt(m_destinationSign.GetPtr(), m_destination + VertexBase(0, kSignHeight, 0));
    CharacterGameObject::Draw();
    PetTakeable* atHand = GetObjectAtHand();
    if (!atHand || GetCarried() || !m_atHandArrow || !PetTakeable::IsTypeActivated(atHand->GetActivationType()))
        return;
    m_atHandArrow->Update();
    DrawSolidAt(m_atHandArrow.GetPtr(), atHand->GetPosition());
}

void PetPlayer::Update()
{
    ForgetGoneObjects();
    m_trail.Update();
    m_headingInterpolator.Update(this);

    if (VisibleGameObject* clicked = GetClickedObject()) {
        if (m_isPositionMode) {
            SetCameraTopView(true);
            if (const Orientation* at = clicked->GetOrientation()) {
                Orientation moved = *at;
                moved.SetVertex(VertexBase(m_destination.x, at->GetY(), m_destination.z));
                clicked->SetOrientation(moved);
            }
            NoteBlockMoved(clicked);
        } else if (!m_isMouseDown) {
            // A released click keeps the keeper walking to the last point.
            m_isWalking = true;
            m_clicked.Clear();
        }
    }

    CharacterGameObject::Update();
    if (!m_isWalking)
        return;

    PetTakeable* atHand = GetObjectAtHand();
    if (atHand && !GetCarried()) {
        static const float s_reach = Config("can-carry-max-dist");
        const BoundingSphere* sphere = atHand->GetBoundingSphere();
        if (DistanceBetween(this, atHand) > (sphere ? sphere->GetRadius() : 0) + s_reach)
            SetObjectAtHand(nullptr);
    }

    const VertexBase position = GetPosition();
    m_headingInterpolator.SetTarget(
        RadToDeg(GetXZAngle(m_destination.x, m_destination.z, position.x, position.z)));
    static const float s_walkSpeed = Config("player-walk-vel");
    SetForwardVel(s_walkSpeed);
    SetAcceleration(0);

    const float dx = m_destination.x - position.x;
    const float dz = m_destination.z - position.z;
    if (GetStuckCount() != 0 || std::sqrt(dx * dx + dz * dz) < kArrivalDistance) {
        SetForwardVel(0);
        m_isWalking = false;
        m_isMouseDown = false;
    }
}

void PetPlayer::OnObjectCollision(GameObject* other)
{
    if (other)
        other->OnPlayerCollision(this);
}

void PetPlayer::OnRoomEntry()
{
    static const float s_deceleration = Config("new-room-decel");
    SetAcceleration(s_deceleration);
    m_isWalking = false;
    if (GetForwardVel() > 0) {
        const float h = DegToRad(GetHeading());
        const VertexBase position = GetPosition();
        SetDestination(VertexBase(position.x + kWalkOnDistance * std::sin(h), position.y,
                                  position.z + kWalkOnDistance * std::cos(h)));
    }
    if (PetTakeable* carried = GetCarried())
        Engine()->SetGameObjectRoom(carried->GetId(), GetRoomId());
    else
        GetHud()->HideAll();
    m_atHand.Clear();
    m_isMouseDown = false;
    PetTakeable::TellRoomChanged();
}

void PetPlayer::RefreshHeights()
{
    if (!m_isWalking && !IsDemoMode()) {
        FreeMovingGameObject::RefreshHeights();
        return;
    }
    Level* level = GetLevel();
    if (!level)
        return;
    RecalcCollisionVolume();
    // Afresh, even where the keeper has not moved: what it walked on may
    // have gone.
    m_lastGatherX = 1000;
    VisibleGameObject::RefreshHeights();
    m_allHeights = m_heights;
    const BoundingSphere* mine = GetCollisionSphere();
    if (!mine)
        return;
    for (const auto& entry : Engine()->GetGameObjectsInRoom(level->GetId(), level->GetRoomId())) {
        GameObject* object = entry.second.GetPtr();
        if (object == this)
            continue;
        const BoundingSphere* theirs = object->GetBoundingSphere();
        if (!theirs || !mine->Intersects(*theirs))
            continue;
        VisibleGameObject* other = dynamic_cast<VisibleGameObject*>(object);
        if (!other)
            continue;
        const int state = other->GetState();
        if (state == kStateDying || state == kStateNoCollision || state == kStateHidden)
            continue;
        // A walking keeper passes through pets; eggs stay solid.
        const Pet* pet = dynamic_cast<const Pet*>(other);
        if (pet && !pet->IsEgg())
            continue;
        if (const HeightWallSet* volume = other->GetCollisionVolume())
            m_allHeights.Add(*volume);
    }
}

PetTakeable* PetPlayer::GetCarried() const
{
    if (!m_carried)
        return nullptr;
    // Alive while linked. Once seen in the game, leaving it lets it go.
    if (FindInGame(m_carried, m_carried->GetId())) {
        m_isCarriedSeenInGame = true;
        return m_carried;
    }
    return m_isCarriedSeenInGame ? nullptr : m_carried;
}

void PetPlayer::SetCarried(PetTakeable* object)
{
    PetTakeable* previous = m_carried;
    m_carried = object;
    m_isCarriedSeenInGame = object && FindInGame(object, object->GetId());
    if (previous && previous != object && previous->GetCarrier() == this)
        previous->SetCarrier(nullptr);
    if (!object) {
        GetHud()->HideAll();
        return;
    }
    // What is carried is no longer at hand: the arrow and the action key
    // would otherwise reach it there too.
    if (m_atHand.Is(object))
        m_atHand.Clear();
    object->SetState(PetTakeable::kStateCarried);
    object->SetCarrier(this);
    object->ShowCarriedMenu();
}

void PetPlayer::DropCarried()
{
    PetTakeable* carried = GetCarried();
    if (!carried)
        return;
    carried->Drop();
    if (!GetCarried())
        SetObjectAtHand(nullptr);
}

PetTakeable* PetPlayer::GetObjectAtHand() const
{
    return m_atHand.Get();
}

void PetPlayer::SetObjectAtHand(PetTakeable* object)
{
    if (m_isPositionMode)
        return;
    if (!object) {
        GetHud()->HideAll();
        m_atHand.Clear();
        return;
    }
    // Only what is in the game can be at hand.
    if (!FindInGame(object, object->GetId()) || !PetTakeable::IsTypeActivated(object->GetActivationType()))
        return;
    if (PetTakeable* current = GetObjectAtHand()) {
        if (object == current || !(DistanceBetween(this, object) < DistanceBetween(this, current)))
            return;
    }
    m_atHand.Set(object);
    object->ShowNearMenu();
}

PetTakeable* PetPlayer::GetUsedObject() const
{
    return m_used.Get();
}

void PetPlayer::SetUsedObject(PetTakeable* object)
{
    PetTakeable* old = GetUsedObject();
    m_used.Set(object);
    if (old && old != object)
        old->OnKeysLost();
}

void PetPlayer::SendKeyToUsedObject(char key, bool down)
{
    if (PetTakeable* used = GetUsedObject())
        used->OnKeyInUse(key, down);
}

bool PetPlayer::DoAction()
{
    if (PetTakeable* carried = GetCarried())
        return carried->DoCarriedAction();
    if (PetTakeable* atHand = GetObjectAtHand())
        return atHand->DoTouchAction(this);
    return false;
}

void PetPlayer::SetDestination(const VertexBase& destination)
{
    m_isWalking = true;
    m_destination = destination;
}

void PetPlayer::ClickAt(const VertexBase& point, GameObject* object)
{
    m_destination = point;
    if (m_isPositionMode)
        return;
    m_clicked.Set(dynamic_cast<VisibleGameObject*>(object));
    m_isWalking = true;
}

VisibleGameObject* PetPlayer::GetClickedObject() const
{
    return m_clicked.Get();
}

void PetPlayer::SetClickedObject(VisibleGameObject* object)
{
    m_clicked.Set(object);
}

void PetPlayer::SetPositionMode(bool isOn)
{
    m_isPositionMode = isOn;
    Hud* hud = GetHud();
    VisibleGameObject* clicked = GetClickedObject();
    if (isOn) {
        LeaveCameraFirstPerson();
        SetCameraTopView(true);
        if (clicked)
            clicked->SetDrawLast(true);
        SetForwardVel(0);
        m_isWalking = false;
        hud->HideAll();
        hud->SetButton(0, "rotate", SharedPtr<PetCommand>(new CommandDragRotate));
        hud->SetButton(1, "done", SharedPtr<PetCommand>(new CommandCancelDrag));
        if (clicked)
            clicked->SetState(PetTakeable::kStateCarried);
        return;
    }
    if (clicked) {
        clicked->SetDrawLast(false);
        clicked->RecalcCollisionVolume();
        PetTakeable::TellRoomChanged();
        clicked->SetState(PetTakeable::kStateDropped);
        hud->HideAll();
        if (const Orientation* at = clicked->GetOrientation()) {
            Orientation snapped = *at;
            SnapOrientation(snapped);
            clicked->SetOrientation(snapped);
        }
        // The keeper stands on what it has put down. Measured where the
        // object now lies; an object without a volume lifts nobody.
        const float height = VolumeHeight(clicked);
        if (height > 0) {
            Orientation raised = m_orientation;
            raised.SetVertex(raised.GetVertex() + VertexBase(0, height, 0));
            SetOrientation(raised);
        }
    }
    SetCameraTopView(false);
    m_clicked.Clear();
}

void PetPlayer::RotateClickedObject()
{
    VisibleGameObject* clicked = GetClickedObject();
    if (!clicked || !clicked->GetOrientation())
        return;
    Orientation turned = *clicked->GetOrientation();
    turned.SetYRot(turned.GetYRot() + kRotateStep);
    clicked->SetOrientation(turned);
}

void PetPlayer::ForgetObject(GameObject* object)
{
    if (!object)
        return;
    bool wasHeld = false;
    if (m_atHand.Is(object)) {
        m_atHand.Clear();
        // While something is carried the HUD shows the carried object's
        // buttons, which stay.
        wasHeld = !m_carried;
    }
    if (m_used.Is(object))
        m_used.Clear();
    if (m_clicked.Is(object))
        m_clicked.Clear();
    if (m_carried && m_carried == object) {
        PetTakeable* carried = m_carried;
        m_carried = nullptr;
        if (carried->GetCarrier() == this)
            carried->SetCarrier(nullptr);
        wasHeld = true;
    }
    if (wasHeld)
        GetHud()->HideAll();
}

void PetPlayer::LoseCarried(PetTakeable* object)
{
    if (!object || m_carried != object)
        return;
    m_carried = nullptr;
    // Its buttons go at the next update: this may run while the object is
    // being destroyed, even at exit.
    m_isCarriedLost = true;
}

void PetPlayer::ForgetGoneObjects()
{
    bool wasHeldGone = m_isCarriedLost;
    m_isCarriedLost = false;
    if (m_atHand.IsSet() && !m_atHand.Get()) {
        m_atHand.Clear();
        // The carried object's buttons, if any, stay.
        wasHeldGone = wasHeldGone || !m_carried;
    }
    if (m_used.IsSet() && !m_used.Get())
        m_used.Clear();
    if (m_clicked.IsSet() && !m_clicked.Get())
        m_clicked.Clear();
    if (m_carried && !GetCarried()) {
        PetTakeable* carried = m_carried;
        m_carried = nullptr;
        if (carried->GetCarrier() == this)
            carried->SetCarrier(nullptr);
        wasHeldGone = true;
    }
    if (wasHeldGone)
        GetHud()->HideAll();
}

bool CommandDragRotate::Do()
{
    PetCommand::Do();
    if (PetPlayer* player = GetPetPlayer())
        player->RotateClickedObject();
    return false;
}

bool CommandCancelDrag::Do()
{
    PetCommand::Do();
    if (PetPlayer* player = GetPetPlayer())
        player->SetPositionMode(false);
    return false;
}

PetPlayer* GetPetPlayer()
{
    return dynamic_cast<PetPlayer*>(GetPlayerObject(0));
}

}

/*
 * Moves a solid by its motion function and keeps track of the objects that stand on it. State
 * changes rewind the function, and Update advances the solid and then rebuilds the collision
 * volume from its new placement. Riders are recorded twice: as the single object last carried
 * after a contact, and in a list of all objects standing here. Those links are raw pointers, so a
 * shared list of live platforms lets a departing rider be removed from every platform, and a
 * departing platform releases its own riders.
 */
#include "world/objects/Platform.h"

#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "world/levels/LevelWorkers.h"
#include "world/objects/FreeMovingGameObject.h"

#include <algorithm>
#include <vector>

namespace Tovu {

namespace {

// The states that SetState and Update treat specially; with other values the platform simply keeps
// moving.
constexpr int kStateStill = 0;
constexpr int kStateRestart = 6;
constexpr int kStateStopped = 7;

// The live platforms, so that a rider going away can be forgotten without
// reaching through its own (possibly stale) platform pointer.
std::vector<Platform*>& LivePlatforms()
{
    // Created on first use, so it exists before the first platform enters itself, whatever the
    // order of static initialisation.
    static std::vector<Platform*> s_platforms;
    return s_platforms;
}

}

Platform::Platform()
{
    LivePlatforms().push_back(this);
}

Platform::~Platform()
{
    std::vector<Platform*>& live = LivePlatforms();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (VisibleGameObject* rider = dynamic_cast<VisibleGameObject*>(m_carried)) {
        // The rider may have stepped onto another platform since; only a link that still leads
        // here is cut.
        if (rider->GetPlatform() == this)
            rider->SetPlatform(nullptr);
    }
    // Taken off the live list first, so the riders' releases below leave
    // this list alone while it is walked.
    const std::vector<VisibleGameObject*> standing = m_standing;
    for (VisibleGameObject* object : standing) {
        if (object->GetPlatform() == this)
            object->SetPlatform(nullptr);
    }
}

// Compares addresses only and never looks inside the rider, so it can be called while the rider is
// being destroyed.
void Platform::ForgetRider(const GameObject* rider)
{
    for (Platform* platform : LivePlatforms()) {
        if (platform->m_carried == rider)
            platform->m_carried = nullptr;
        std::vector<VisibleGameObject*>& standing = platform->m_standing;
        standing.erase(std::remove(standing.begin(), standing.end(), rider), standing.end());
    }
}

void Platform::NoteStanding(VisibleGameObject* object, GameObject* oldPlatform, GameObject* newPlatform)
{
    if (oldPlatform == newPlatform)
        return;
    // The old and new pointers are only compared with live platforms, never followed, so an old
    // platform that is already gone matches nothing. Null matches nothing either, which covers
    // stepping on from the ground and stepping off to it.
    for (Platform* platform : LivePlatforms()) {
        std::vector<VisibleGameObject*>& standing = platform->m_standing;
        if (platform == oldPlatform)
            standing.erase(std::remove(standing.begin(), standing.end(), object), standing.end());
        if (platform == newPlatform)
            standing.push_back(object);
    }
}

// The members are set only after both values have been read and the solid has proved to be a
// moving one, so a failed load leaves them as they were.
bool Platform::Load(File* file)
{
    // Level records may come from a downloaded zoo: the name may not lead
    // out of the data folder.
    std::string name;
    if (!ReadBareFileName(file, "Expected Solid name.", name))
        return false;
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    MovingSolid* moving = dynamic_cast<MovingSolid*>(solid.GetPtr());
    if (!moving) {
        file->ReportError("Moving solid is wrong type.");
        return false;
    }
    int state = 0;
    if (!file->GetInteger(state)) {
        file->ReportError("Expected initial platform state.");
        return false;
    }
    m_movingSolid = SharedPtr<MovingSolid>(moving);
    // Only zero and non-zero are told apart: a record with 5 loads as "restart after reset" and is
    // saved as 1.
    m_isStillAfterReset = state == 0;
    return true;
}

bool Platform::Save(File* file)
{
    if (!m_movingSolid)
        return false;
    return file->WriteComment("// Solid name") && file->Write(StripPath(m_movingSolid->GetName())) &&
           file->WriteComment("// Reset to stationary ?") && file->WriteInteger(m_isStillAfterReset ? 0 : 1);
}

// State 0 is a reset request more than a state. It rewinds the motion and updates the solid so
// that it stands at the start, then stores 0 or 6 according to the record. With a 1 in the record,
// SetState(0) stores 6 and the next Update moves the platform.
void Platform::SetState(int state)
{
    SharedPtr<Function> function = m_movingSolid ? m_movingSolid->GetFunction() : SharedPtr<Function>();
    if (state == kStateRestart && function)
        function->SetTime(0);
    if (state == kStateStill) {
        if (function)
            function->SetTime(0);
        if (m_movingSolid)
            m_movingSolid->Update();
        state = m_isStillAfterReset ? kStateStill : kStateRestart;
    }
    VisibleGameObject::SetState(state);
}

void Platform::Draw()
{
    if (!m_movingSolid)
        return;
    // The placement is worked out under the identity, since a platform has no parent. The push and
    // pop keep the solid's matrix changes from reaching what is drawn next.
    RecalcTransform(IdentityMatrix());
    TovuGL::PushMatrix();
    m_movingSolid->Draw();
    TovuGL::PopMatrix();
}

const BoundingSphere* Platform::GetBoundingSphere()
{
    if (!m_movingSolid)
        return nullptr;
    // Copied into a member so that the returned pointer stays valid; the next call overwrites it.
    m_sphere = m_movingSolid->GetBoundingSphere();
    return &m_sphere;
}

void Platform::RecalcTransform(const Matrix& parent)
{
    if (m_movingSolid)
        m_movingSolid->CreateBoundingSphere(parent);
}

void Platform::Update()
{
    const int state = GetState();
    // A still or stopped platform keeps its last collision volume, as its solid does not move.
    if (!m_movingSolid || state == kStateStill || state == kStateStopped)
        return;
    // The solid moves first, because the volume is built from its new placement.
    m_movingSolid->Update();
    RecalcCollisionVolume();
}

void Platform::OnObjectCollision(GameObject* other)
{
    if (!other) {
        if (VisibleGameObject* rider = dynamic_cast<VisibleGameObject*>(m_carried))
            rider->SetPlatform(nullptr);
        m_carried = nullptr;
        return;
    }
    // Only free-moving objects can ride; contacts with anything else are ignored.
    FreeMovingGameObject* object = dynamic_cast<FreeMovingGameObject*>(other);
    if (!object)
        return;
    // Only one rider is remembered, so the one it replaces steps off rather
    // than being carried for ever by a platform that no longer knows it.
    if (m_carried && m_carried != other) {
        VisibleGameObject* old = dynamic_cast<VisibleGameObject*>(m_carried);
        if (old && old->GetPlatform() == this)
            old->SetPlatform(nullptr);
    }
    object->SetPlatform(this);
    m_carried = other;
}

void Platform::SetOrientation(const Orientation& orientation)
{
    if (!m_movingSolid)
        return;
    m_movingSolid->SetOrientation(orientation);
    RecalcTransform(IdentityMatrix());
}

Orientation* Platform::GetOrientation()
{
    return m_movingSolid ? &m_movingSolid->GetOrientation() : nullptr;
}

VertexBase Platform::GetPosition()
{
    if (!m_movingSolid || !m_movingSolid->GetSolid())
        return VertexBase();
    return m_movingSolid->GetSolid()->GetOrientation().GetVertex();
}

// Draws without testing the frustum.
void Platform::CullAndDraw(Frustum*)
{
    Draw();
}

void Platform::RecalcCollisionVolume()
{
    if (!m_movingSolid || !m_movingSolid->GetSolid())
        return;
    // Emptied first, so polygons from the previous placement do not remain along the platform's
    // path.
    m_collisionVolume.Clear();
    GatherPlacedCollisionPolys(*m_movingSolid, m_movingSolid->GetSolid()->GetOrientation(), m_collisionVolume);
}

// The caller should pass an orientation that already means "no change", since out is not written
// without a moving solid.
void Platform::GetOrientationDelta(Orientation& out)
{
    if (m_movingSolid)
        m_movingSolid->GetOrientationDelta(out);
}

}

/*
 * Plays the current room of a level: takes the room's objects over on entry, updates them frame by
 * frame and draws them for a player screen. OnNewRoom has to find a level first; until then Update
 * and the scene drawing return at once. The passes over the objects walk a RoomSnapshot, so an
 * object may leave the registry meanwhile. Update runs the control styles, sky and scenery before
 * the objects. Drawing runs once per screen: PrepareScene sets view and lighting, then DrawScene
 * culls against that view.
 */
#include "world/running/EngineRunningBase.h"
#include "engine/core/EngineAccess.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/DayNightSkyBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "engine/objects/GameObject.h"
#include "world/objects/Platform.h"
#include "world/objects/VisibleGameObject.h"
#include "scene/solids/SolidComponent.h"

#include <iterator>

namespace Tovu {

namespace {

bool IsHidden(const GameObject& object)
{
    return object.GetState() == GameObject::kStateHidden;
}

// The depth grows by one per open snapshot, so adding a single list is enough to make lists[depth]
// exist. The first snapshot, at depth 0, adds list 0; one opened while it lives, at depth 1, adds
// list 1; later frames find both and reuse them.
std::vector<SharedPtr<GameObject>>& SnapshotList(std::deque<std::vector<SharedPtr<GameObject>>>& lists, size_t depth)
{
    if (lists.size() <= depth)
        lists.emplace_back();
    return lists[depth];
}

}

// The list is picked with the depth as it stands and the depth raised afterwards, so a nested
// snapshot gets the next list. The raise comes before the level test because the destructor lowers
// the depth in either case. Snapshots must end in the reverse order of their making, as local
// variables do.
EngineRunningBase::RoomSnapshot::RoomSnapshot(const EngineRunningBase& state)
    : m_state(state), m_objects(SnapshotList(state.m_snapshotLists, state.m_snapshotDepth))
{
    ++m_state.m_snapshotDepth;
    if (!m_state.m_level)
        return;
    const GameObjectMap& objects =
        Engine()->GetGameObjectsInRoom(m_state.m_level->GetId(), m_state.m_level->GetRoomId());
    for (const auto& entry : objects)
        m_objects.push_back(entry.second);
}

EngineRunningBase::RoomSnapshot::~RoomSnapshot()
{
    // Keeps the list's room for the next frame.
    m_objects.clear();
    // Lowered after the clear: dropping a last reference may run an object's destructor, and a
    // snapshot made there must not get the list being emptied.
    --m_state.m_snapshotDepth;
}

EngineRunningBase::EngineRunningBase() = default;

EngineRunningBase::~EngineRunningBase() = default;

void EngineRunningBase::OnNewRoom()
{
    // The engine tells every state of a new game, also before any level has
    // been loaded: the state then stays without one.
    m_level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!m_level)
        return;
    // Has to come first, since SetUpRoomObjects reads the room number back from the level.
    SetRoom(m_level->GetRoomId());
    SetUpRoomObjects();
}

void EngineRunningBase::ForgetLevel()
{
    m_level = nullptr;
    // The entries are bare pointers that keep nothing alive, so they go together with the level.
    m_updateKinds.clear();
}

void EngineRunningBase::SetRoom(int room)
{
    if (!m_level)
        return;
    // A copy of the map, so that an OnRoomEntry that adds or removes objects does not upset the
    // loop.
    const GameObjectMap objects = Engine()->GetGameObjectsInRoom(m_level->GetId(), room);
    m_level->SetRoom(room);
    for (const auto& entry : objects) {
        entry.second->SetLevel(m_level.GetPtr());
        entry.second->OnRoomEntry();
    }
}

// Works in two passes because the sphere tests compare objects with one another: all collision
// volumes are recalculated and old platforms dropped before the first test is made.
void EngineRunningBase::SetUpRoomObjects()
{
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& object : objects) {
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(object.GetPtr())) {
            visible->SetPlatform(nullptr);
            visible->RecalcCollisionVolume();
        }
    }
    for (const SharedPtr<GameObject>& a : objects) {
        VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(a.GetPtr());
        if (!visible)
            continue;
        for (const SharedPtr<GameObject>& b : objects) {
            Platform* platform = dynamic_cast<Platform*>(b.GetPtr());
            // Only the platform itself is left out, so one platform can stand on another. An
            // object that meets platforms 3 and 7 gets a SetPlatform call for 3 and then for 7,
            // and the later call decides.
            if (!platform || platform == visible)
                continue;
            // Each meeting decides anew, standing the object on the platform
            // or on none.
            if (visible->SpheresIntersect(platform))
                visible->SetPlatform(platform);
        }
    }
}

void EngineRunningBase::Update()
{
    if (!m_level)
        return;
    EsSplitScreen::Update();
    if (const SharedPtr<DayNightSkyBase> sky = Engine()->GetSky())
        sky->Update();
    if (const SharedPtr<SolidComponent> scenery = m_level->GetScene())
        scenery->Update();
    UpdateObjects();
}

// Keeps m_updateKinds parallel to the snapshot, testing types only where the object at a place has
// changed. With A, B, C cached and B gone, place 0 still matches, place 1 is worked out anew for
// C, and the resize drops place 2. Entries are matched by address, which an object of another
// registry could share, so a new registry version empties the cache first.
void EngineRunningBase::RefreshUpdateKinds(const RoomSnapshot& objects)
{
    const unsigned version = SingleEngine::GetRegistryVersion();
    if (version != m_updateKindsVersion)
        m_updateKinds.clear();
    m_updateKindsVersion = version;
    size_t i = 0;
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject* object = entry.GetPtr();
        // The null object differs from any real one, so the comparison below fills the new entry.
        if (i == m_updateKinds.size())
            m_updateKinds.push_back({nullptr, nullptr, false});
        UpdateKind& kind = m_updateKinds[i++];
        if (kind.object != object)
            kind = {object, CastByType<VisibleGameObject>(object), CastByType<Platform>(object) != nullptr};
    }
    m_updateKinds.resize(i);
}

void EngineRunningBase::UpdateObjects()
{
    const RoomSnapshot objects(*this);
    RefreshUpdateKinds(objects);
    // The snapshot's objects stay what they are: a room without platforms
    // need not be asked again.
    bool hasPlatforms = false;
    size_t i = 0;
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject& object = *entry;
        // The index moves on before any skip, here and in the second pass, or the kinds would no
        // longer line up with the objects.
        if (!m_updateKinds[i++].isPlatform)
            continue;
        hasPlatforms = true;
        if (!IsHidden(object))
            object.Update();
    }
    i = 0;
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject& object = *entry;
        const UpdateKind& kind = m_updateKinds[i++];
        if (hasPlatforms && kind.isPlatform)
            continue;
        // Asked before the hidden state, so an object that is not visible is updated here even
        // while hidden.
        if (!object.IsVisible()) {
            object.Update();
            continue;
        }
        if (IsHidden(object))
            continue;
        // Comes before the object's own update, which can then work with heights taken after the
        // platforms have moved.
        if (kind.visible)
            kind.visible->RefreshHeights();
        object.Update();
    }
}

void EngineRunningBase::DrawPlayerScene()
{
    if (!m_level)
        return;
    PrepareScene();
    DrawScene();
}

void EngineRunningBase::PrepareScene()
{
    if (!m_level)
        return;
    SetUpView();
    // Indoors the room's own lights apply, outdoors the sky's; without a sky this method leaves
    // the lighting as it was.
    if (m_level->IsIndoors()) {
        m_level->ApplyRoomLighting();
        return;
    }
    if (const SharedPtr<DayNightSkyBase> sky = Engine()->GetSky())
        sky->SetLighting();
}

void EngineRunningBase::SetUpView()
{
    // Updated here, once per screen and frame, so that it follows what the
    // objects did in this frame's update.
    const SharedPtr<Camera> camera = GetPlayerCamera();
    if (!camera)
        return;
    camera->Update();
    // The pair keeps the sky's view matrix from staying underneath the full view applied next.
    TovuGL::PushMatrix();
    camera->SetView();
    DrawSky();
    TovuGL::PopMatrix();
    // Stays outside the push and pop, since the full view must last for the scene;
    // EsSplitScreen::Draw pops it once the screen is done.
    camera->Draw();
}

void EngineRunningBase::DrawSky()
{
    if (!m_level || m_level->IsIndoors())
        return;
    if (const SharedPtr<DayNightSkyBase> sky = Engine()->GetSky())
        sky->Draw();
}

void EngineRunningBase::DrawScene()
{
    if (!m_level)
        return;
    // Refreshed per screen before any culling; otherwise a second screen would be culled against
    // the first one's view.
    Singleton<Frustum>::Instance()->Update();
    // Asked once and kept, so that the colour push and pop match whatever happens while drawing.
    const bool isInWater = IsCameraInWater();
    if (isInWater)
        Engine()->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    m_level->DrawRoom();
    DrawObjects(false, false);
    DrawShadows();
    DrawObjects(true, false);
    if (isInWater)
        Engine()->PopColour();
}

// Both flags must match, so an object that is draw-last and early-pass appears only for (true,
// true), which DrawScene does not ask for. Objects that are no VisibleGameObject are drawn without
// culling.
void EngineRunningBase::DrawObjects(bool drawLast, bool earlyPass)
{
    Frustum* frustum = Singleton<Frustum>::Instance();
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject& object = *entry;
        if (!object.IsVisible() || object.IsDrawLast() != drawLast || object.IsEarlyPass() != earlyPass ||
            IsHidden(object))
            continue;
        TovuGL::PushMatrix();
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(&object))
            visible->CullAndDraw(frustum);
        else
            object.Draw();
        TovuGL::PopMatrix();
        // After the pop, so that a matrix change made by the object's drawing does not shift the
        // sphere.
        object.DrawBoundingSphere();
    }
}

void EngineRunningBase::DrawShadows()
{
    const Frustum* frustum = Singleton<Frustum>::Instance();
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject& object = *entry;
        if (!object.IsVisible() || IsHidden(object))
            continue;
        const BoundingSphere* sphere = object.GetBoundingSphere();
        if (!sphere || !frustum->Contains(*sphere))
            continue;
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(&object))
            visible->DrawShadow();
    }
}

// Answers for the screen at the current player index; without a camera there the answer is false.
bool EngineRunningBase::IsCameraInWater() const
{
    const SharedPtr<Camera> camera = GetPlayerCamera();
    return camera && camera->GetWater() != nullptr;
}

void EngineRunningBase::CollideAllObjects()
{
    const RoomSnapshot objects(*this);
    for (auto first = objects.begin(); first != objects.end(); ++first) {
        if (IsHidden(**first))
            continue;
        // Starting after the first object gives each pair once: objects 1, 2, 3 are tested as 1-2,
        // 1-3, 2-3.
        for (auto second = std::next(first); second != objects.end(); ++second) {
            if (IsHidden(**second))
                continue;
            if ((*first)->SpheresIntersect(second->GetPtr()))
                (*first)->OnObjectCollision(second->GetPtr());
        }
    }
}

// May be called from an object's Update: the snapshot made here then uses a deeper list than the
// one UpdateObjects is walking.
void EngineRunningBase::CollideObject(GameObject* object)
{
    if (!m_level || !object)
        return;
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& entry : objects) {
        GameObject* other = entry.GetPtr();
        if (other == object || IsHidden(*other))
            continue;
        if (object->SpheresIntersect(other))
            object->OnObjectCollision(other);
    }
}

}

/*
 * Runs the current room of the loaded level: brings its objects in, then updates, draws and
 * collides them. OnNewRoom takes the level; without one, updating and scene drawing return at once
 * and RoomObjects is empty. No object list is kept here: each pass asks the engine's registry anew
 * by level and room id, so a room change shows in the next pass. In a frame's drawing PrepareScene
 * comes first, setting camera, sky and lighting, and DrawScene then draws the room and its
 * objects.
 */
#include "engine/running/EngineRunningBase.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/levels/Level.h"
#include "engine/levels/LevelServeOnFly.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Platform.h"
#include "engine/objects/VisibleGameObject.h"
#include "scene/solids/SolidComponent.h"

#include <iterator>

namespace Tovu {

namespace {

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

bool IsHidden(const GameObject& object)
{
    return object.GetState() == GameObject::kStateHidden;
}

}

EngineRunningBase::EngineRunningBase() = default;

EngineRunningBase::~EngineRunningBase() = default;

// Returns the map by value, so a caller's loop stays valid when an object's update or collision
// changes the engine's registry. An object added meanwhile is met in the next pass.
GameObjectMap EngineRunningBase::RoomObjects() const
{
    if (!m_level)
        return GameObjectMap();
    return Engine()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetRoomId());
}

void EngineRunningBase::OnNewRoom()
{
    // The engine tells every state of a new game, also before any level has
    // been loaded: the state then stays without one.
    m_level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!m_level)
        return;
    // The level's room must be set before SetUpRoomObjects, which finds its objects through the
    // level's room id.
    SetRoom(m_level->GetRoomId());
    SetUpRoomObjects();
}

void EngineRunningBase::SetRoom(int room)
{
    if (!m_level)
        return;
    // Asked with the room argument and not through RoomObjects, because the level still has its
    // former room id here.
    const GameObjectMap objects = Engine()->GetGameObjectsInRoom(m_level->GetId(), room);
    m_level->SetRoom(room);
    for (const auto& entry : objects) {
        // Level and room are both in place before OnRoomEntry, so an object can rely on them
        // there.
        entry.second->SetLevel(m_level.GetPtr());
        entry.second->OnRoomEntry();
    }
}

void EngineRunningBase::SetUpRoomObjects()
{
    const GameObjectMap objects = RoomObjects();
    // A pass of its own: old platforms are dropped and collision volumes recalculated for the
    // whole room before the next loop tests spheres. In a single loop an object would be tested
    // against platforms whose volumes are still out of date.
    for (const auto& entry : objects) {
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(entry.second.GetPtr())) {
            visible->SetPlatform(nullptr);
            visible->RecalcCollisionVolume();
        }
    }
    for (const auto& a : objects) {
        VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(a.second.GetPtr());
        if (!visible)
            continue;
        for (const auto& b : objects) {
            Platform* platform = dynamic_cast<Platform*>(b.second.GetPtr());
            // Only the object itself is skipped, so one platform can stand on another.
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

void EngineRunningBase::UpdateObjects()
{
    const GameObjectMap objects = RoomObjects();
    // Platforms move first, since the objects on them follow by the placement change of the
    // platform's last update. In the other order they would trail one frame behind.
    for (const auto& entry : objects) {
        GameObject& object = *entry.second;
        if (dynamic_cast<Platform*>(&object) && !IsHidden(object))
            object.Update();
    }
    for (const auto& entry : objects) {
        GameObject& object = *entry.second;
        if (dynamic_cast<Platform*>(&object))
            continue;
        // Tested before the hidden state, so an object that is not visible by kind is updated even
        // while its state is hidden.
        if (!object.IsVisible()) {
            object.Update();
            continue;
        }
        if (IsHidden(object))
            continue;
        // Heights are refreshed after the platforms have moved and just before the object's own
        // update uses its surroundings.
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(&object))
            visible->RefreshHeights();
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
    // Exactly one source lights the scene: the room indoors, the sky outdoors. Outdoors without a
    // sky, no lighting is set here.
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
    // The matrix is saved around the sky, so what SetView does to it for the sky is undone before
    // the camera's own Draw.
    TovuGL::PushMatrix();
    camera->SetView();
    DrawSky();
    TovuGL::PopMatrix();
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
    // Refreshed after PrepareScene has placed the camera and before DrawObjects and DrawShadows
    // cull against it.
    Singleton<Frustum>::Instance()->Update();
    // Kept in a local so that PushColour and PopColour stay paired, whatever happens to the
    // camera's water while drawing.
    const bool isInWater = IsCameraInWater();
    if (isInWater)
        Engine()->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    m_level->DrawRoom();
    // Shadows go between the two object passes: ordinary objects, then shadows, then those that
    // ask to be drawn last.
    DrawObjects(false, false);
    DrawShadows();
    DrawObjects(true, false);
    if (isInWater)
        Engine()->PopColour();
}

// Draws the objects whose two flags both equal the arguments. With drawLast true and earlyPass
// false, for example, an object answering true to both IsDrawLast and IsEarlyPass is left out.
void EngineRunningBase::DrawObjects(bool drawLast, bool earlyPass)
{
    Frustum* frustum = Singleton<Frustum>::Instance();
    const GameObjectMap objects = RoomObjects();
    for (const auto& entry : objects) {
        GameObject& object = *entry.second;
        if (!object.IsVisible() || object.IsDrawLast() != drawLast || object.IsEarlyPass() != earlyPass ||
            IsHidden(object))
            continue;
        TovuGL::PushMatrix();
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(&object))
            visible->CullAndDraw(frustum);
        else
            object.Draw();
        TovuGL::PopMatrix();
        // Drawn after PopMatrix, so the object's own transformation no longer applies to the
        // sphere.
        object.DrawBoundingSphere();
    }
}

void EngineRunningBase::DrawShadows()
{
    const Frustum* frustum = Singleton<Frustum>::Instance();
    const GameObjectMap objects = RoomObjects();
    for (const auto& entry : objects) {
        GameObject& object = *entry.second;
        if (!object.IsVisible() || IsHidden(object))
            continue;
        const BoundingSphere* sphere = object.GetBoundingSphere();
        // The object's sphere decides, not the shadow's extent; an object without a sphere gets no
        // shadow.
        if (!sphere || !frustum->Contains(*sphere))
            continue;
        if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(&object))
            visible->DrawShadow();
    }
}

bool EngineRunningBase::IsCameraInWater() const
{
    const SharedPtr<Camera> camera = GetPlayerCamera();
    // No camera counts as out of the water.
    return camera && camera->GetWater() != nullptr;
}

void EngineRunningBase::CollideAllObjects()
{
    const GameObjectMap objects = RoomObjects();
    for (auto first = objects.begin(); first != objects.end(); ++first) {
        if (IsHidden(*first->second))
            continue;
        // Starting after first meets each pair once and no object with itself: A, B and C give
        // A-B, A-C and B-C. Only the one earlier in the map gets OnObjectCollision for the pair.
        for (auto second = std::next(first); second != objects.end(); ++second) {
            if (IsHidden(*second->second))
                continue;
            if (first->second->SpheresIntersect(second->second.GetPtr()))
                first->second->OnObjectCollision(second->second.GetPtr());
        }
    }
}

// Tests one object against the rest of the room and tells that object alone. It need not be in the
// room itself, and its own hidden state is not looked at.
void EngineRunningBase::CollideObject(GameObject* object)
{
    if (!m_level || !object)
        return;
    const GameObjectMap objects = RoomObjects();
    for (const auto& entry : objects) {
        GameObject* other = entry.second.GetPtr();
        if (other == object || IsHidden(*other))
            continue;
        if (object->SpheresIntersect(other))
            object->OnObjectCollision(other);
    }
}

}

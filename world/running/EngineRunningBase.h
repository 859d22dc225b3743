#pragma once
#include "foundation/core/SharedPtr.h"
#include "engine/core/SingleEngine.h"
#include "world/running/EsSplitScreen.h"

#include <deque>
#include <vector>

namespace Tovu {

class GameObject;
class Level;
class VisibleGameObject;

// The split-screen state that plays a level. It takes the running level
// from the level server when a game starts or the room changes, updates the
// objects of the level's current room every frame (moving platforms first,
// so that whatever stands on them sees where they are now), and draws the
// scene for each player screen: the camera's view, the sky (outdoors), the
// room's scenery, the room's objects culled against the view, their
// shadows, and last the objects flagged to be drawn last. The game's own
// running state overrides the scene drawing and reuses the pieces.
//
// Until the level server has a level the state has none: then it neither
// updates nor draws anything. Without an installed sky the sky's calls are
// skipped.
class EngineRunningBase : public EsSplitScreen {
public:
    EngineRunningBase();
    ~EngineRunningBase() override;

    // Takes the level server's current level, makes its current room the
    // state's room (SetRoom) and sets up the room's objects.
    void OnNewRoom() override;
    // The split-screen update, the sky, the room's scenery, the room's
    // objects.
    void Update() override;
    // PrepareScene, then DrawScene.
    void DrawPlayerScene() override;

    // Updates the current camera, draws the sky under its sky view, then
    // applies its full view.
    virtual void SetUpView();
    // Stands each visible object of the current room on the platform whose
    // sphere it meets (the last such in id order decides), or on none.
    virtual void SetUpRoomObjects();

    // Makes the room at that index the level's current room (an index out
    // of range keeps the room) and tells the objects registered under that
    // number that their room was entered. Room ids are the rooms' indices.
    void SetRoom(int room);
    // SetUpView, then the room's own light set indoors or the sky's
    // lighting outdoors.
    void PrepareScene();
    // The sky, outdoors only.
    void DrawSky();
    // The scenery, the objects, their shadows and the draw-last objects,
    // tinted blue while the camera is in water. Objects of the early pass
    // are left to the derived state.
    void DrawScene();
    void DrawObjects(bool drawLast, bool earlyPass);
    // The shadows of the visible objects whose bounding sphere is in view.
    void DrawShadows();
    bool IsCameraInWater() const;
    void UpdateObjects();
    // Not counted; null until a game has started with a level.
    Level* GetLevel() const { return m_level.GetPtr(); }
    // Lets go of the level until the next game or room: a state that is
    // left for good keeps nothing of its level alive.
    void ForgetLevel();

    // Each pair of the room's objects, neither hidden, is tested once: the
    // earlier in id order is told of the later when their spheres meet.
    void CollideAllObjects();
    // The object is told of every other object of the room that is not
    // hidden and whose sphere meets its own.
    void CollideObject(GameObject* object);

protected:
    // The registry's objects of the current room, in id order, held for as
    // long as the snapshot lives, so that an object may leave the room while
    // the state walks the list; empty without a level. The lists are kept
    // from frame to frame, one per nesting depth (an object's update may ask
    // for its contacts while the update pass walks its own snapshot), so a
    // steady frame allocates nothing.
    class RoomSnapshot {
    public:
        explicit RoomSnapshot(const EngineRunningBase& state);
        ~RoomSnapshot();
        RoomSnapshot(const RoomSnapshot&) = delete;
        RoomSnapshot& operator=(const RoomSnapshot&) = delete;

        std::vector<SharedPtr<GameObject>>::const_iterator begin() const { return m_objects.begin(); }
        std::vector<SharedPtr<GameObject>>::const_iterator end() const { return m_objects.end(); }

    private:
        const EngineRunningBase& m_state;
        std::vector<SharedPtr<GameObject>>& m_objects;
    };

private:
    SharedPtr<Level> m_level;
    // A deque, so that a deeper list never moves the lists in use.
    mutable std::deque<std::vector<SharedPtr<GameObject>>> m_snapshotLists;
    mutable size_t m_snapshotDepth = 0;
    // What the update pass asks of each object of the snapshot, in its
    // order, worked out again only for another registry or another object
    // at a place: a type test per object and frame costs as much as a
    // crowd's contact searches.
    struct UpdateKind {
        GameObject* object;
        VisibleGameObject* visible;
        bool isPlatform;
    };
    std::vector<UpdateKind> m_updateKinds;
    unsigned m_updateKindsVersion = 0;

    void RefreshUpdateKinds(const RoomSnapshot& objects);
};

}

#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/zoo/ZooTestWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {

// A box of one unit each way standing on the origin: a floor square at the
// bottom and one at the top, solid.
inline std::vector<LeafVertex> UnitBoxLeaf()
{
    std::vector<LeafVertex> box = FloorSquare();
    for (LeafVertex v : FloorSquare()) {
        v.y = 1;
        box.push_back(v);
    }
    return box;
}

// A takeable drawn as a solid, of the type "test-box".
class BoxTakeable : public PetTakeableComp {
public:
    const char* GetTypeName() override { return "test-box"; }
};

// A test takeable that notes its own destruction.
class NotedTakeable : public TestTakeable {
public:
    NotedTakeable(int id, bool* isDestroyed) : TestTakeable(id, nullptr), m_isDestroyed(isDestroyed)
    {
        ClearCharacters();
    }
    ~NotedTakeable() override { *m_isDestroyed = true; }

private:
    bool* m_isDestroyed;
};

// A test takeable that refuses to be put down, as a block over an occupied
// cell does: its drop leaves it carried.
class RefusingTakeable : public TestTakeable {
public:
    explicit RefusingTakeable(int id) : TestTakeable(id, nullptr) { ClearCharacters(); }
    void Drop() override { ++refusedDrops; }
    int refusedDrops = 0;
};

// The zoo of ZooTestWorld with what the keeper needs to walk: the level's
// room 0 is current, a ground object (id 900) lends a floor at height 0
// over the whole play area, and "box.leaf" (a solid box of one unit) is in
// the folder. The types "test-takeable" and "test-box" are activated.
class KeeperWorld {
public:
    static constexpr float kFrame = 1.0f / 32;

    KeeperWorld()
    {
        PetTakeable::ActivateType("test-takeable");
        PetTakeable::ActivateType("test-box");
        world.level->AddRoom(SharedPtr<Room>(new Room(0)));
        ground = world.Add(new TestVisibleObject(900));
        ground->PlaceAt(0, 0, 0, 100);
        AddFloorSquare(ground->CollisionVolume(), -40, 40, -40, 40, 0);
        world.Write("box.leaf", LeafLines("4\n", 2, UnitBoxLeaf(), false, 1, 1));
    }
    KeeperWorld(const KeeperWorld&) = delete;
    KeeperWorld& operator=(const KeeperWorld&) = delete;

    // One frame: the engine's time moves on by kFrame, then each object
    // gathers what it stands on and runs its update, as the running level
    // does; the keeper first.
    void Frame(const std::vector<GameObject*>& others = {})
    {
        world.Step(kFrame, {});
        keeper->RefreshHeights();
        keeper->Update();
        for (GameObject* object : others) {
            if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(object))
                visible->RefreshHeights();
            object->Update();
        }
    }

    template <class T>
    T* AddAt(T* object, float x, float y, float z, float yRotation = 0)
    {
        world.Add(object);
        Place(object, x, y, z, yRotation);
        return object;
    }

    static void Place(GameObject* object, float x, float y, float z, float yRotation = 0)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        at.SetYRot(yRotation);
        object->SetOrientation(at);
    }

    TestTakeable* AddTakeable(int id, float x, float y, float z)
    {
        TestTakeable* object = new TestTakeable(id, nullptr);
        object->ClearCharacters();
        return AddAt(object, x, y, z);
    }

    BoxTakeable* AddBox(int id, float x, float y, float z, float yRotation = 0)
    {
        BoxTakeable* box = new BoxTakeable;
        box->SetId(id);
        box->SetSolid(SolidComponent::LoadSolid("box.leaf"));
        return AddAt(box, x, y, z, yRotation);
    }

    // The keeper's distance to the point in the ground plane.
    float GroundDistanceTo(float x, float z) const
    {
        const VertexBase at = keeper->GetPosition();
        return std::sqrt((at.x - x) * (at.x - x) + (at.z - z) * (at.z - z));
    }

    ZooTestWorld world;
    TestVisibleObject* ground = nullptr;
    PetPlayer* keeper = world.keeper;
};

}

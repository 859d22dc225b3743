#pragma once
#include "foundation/files/File.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "scene/shadows/BasicShadow.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/houses/Occluder.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/registration/PetGameTypes.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

constexpr float kBlockFrame = 1.0f / 32;

// A tree as the box maps see it: a solid object of the type "pet-tree".
class TestTree : public Occluder {
public:
    const char* GetTypeName() override { return "pet-tree"; }
};

// The test files of the blocks:
// - "cube.comp": a solid box of 1 by 1 by 1 on the origin, filling its
//   grid cell (ZooTestWorld's CubeLeaf);
// - "fence.comp": a solid panel 1 wide along x and 0.1 deep, 1 high;
// - "gate.comp": the fence's posts, and the door "door.leaf" (0.9 along x
//   from its hinge at x -0.45, 0.05 deep, 1 high) as the first child of the
//   first child "swing.comp"; "lock.comp" a small box;
// - "doorless.comp": a composite of the panel alone;
// - "ground.comp": a floor from -20 to 20 on x and z at y 0, in the room
//   "yard.room".
inline void WriteBlockFiles(ZooTestWorld& world)
{
    world.Write("cube.leaf", LeafLines("4\n", 2, CubeLeaf(), false, 1, 1));
    world.Write("cube.comp", DataFile("1\ncube.leaf\n0\n0\n0\n0\n0\n0\n"));
    // The cube squashed to 0.1 deep by its vertices: a panel.
    std::vector<LeafVertex> panel = CubeLeaf();
    for (LeafVertex& v : panel)
        v.z *= 0.1f;
    world.Write("panel.leaf", LeafLines("4\n", 2, panel, false, 1, 1));
    world.Write("fence.comp", DataFile("1\npanel.leaf\n0\n0\n0\n0\n0\n0\n"));
    std::vector<LeafVertex> door = panel;
    for (LeafVertex& v : door)
        v.x = (v.x + 0.5f) * 0.9f;
    world.Write("door.leaf", LeafLines("4\n", 2, door, false, 1, 1));
    world.Write("swing.comp", DataFile("1\ndoor.leaf\n0\n0\n0\n0\n0\n0\n"));
    world.Write("gate.comp", DataFile("1\nswing.comp\n-0.45\n0\n0\n0\n0\n0\n"));
    world.Write("lock.comp", DataFile("1\ncube.leaf\n0\n0.5\n0\n0\n0\n0\n"));
    world.Write("doorless.comp", DataFile("1\npanel.leaf\n0\n0\n0\n0\n0\n0\n"));
    const float e = 20;
    world.Write("ground.leaf", LeafLines("4\n", 2,
                                         {{-e, 0, -e, 0, 0}, {-e, 0, e, 0, 0}, {e, 0, -e, 0, 0}, {e, 0, -e, 0, 0},
                                          {-e, 0, e, 0, 0}, {e, 0, e, 0, 0}},
                                         false, 1, 1));
    world.Write("ground.comp", DataFile("1\nground.leaf\n0\n0\n0\n0\n0\n0\n"));
    world.Write("light.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    world.Write("yard.room", "// File version\n11\n\nlight.lite\nground.comp\n1\n0\n");
}

// The record of a block (or of one of its kinds, with more lines after):
// the orientation, then the solid.
inline std::string BlockRecord(float x, float y, float z, float yRotation, const std::string& solid)
{
    auto number = [](float value) { return std::to_string(value) + "\n"; };
    return "// Translation x, y, z\n" + number(x) + number(y) + number(z) + "// Rotation x, y, z\n" + number(0) +
           number(yRotation) + number(0) + "// Solid name\n" + solid + "\n";
}

// A zoo of two rooms ("yard.room" twice, room 0 current) served by the level
// server, the keeper (id 1) standing at the origin of room 0, the zoo's
// types registered and the box maps built.
class BlockWorld {
public:
    BlockWorld()
    {
        // Objects fall as in the game; each keeps the gravity it was made
        // with.
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(world.Engine()->GetConfigFloat("gravity"));
        WriteBlockFiles(world);
        RegisterPetGameTypes();
        Singleton<LevelServeOnFly>::Destroy();
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        server->NewFactory();
        SharedPtr<File> file = MemoryFile(FactoryText("1\nadd_room\n2\nyard.room\nyard.room\n"));
        int result = 2;
        for (int step = 0; step < 100 && result == 2; ++step)
            result = server->LoadFromFile(file.GetPtr(), "yard.tovu2", 0, false);
        EXPECT_EQ(result, 1);
        level = server->GetLevel();
        level->SetRoom(0);
        keeper = world.keeper;
        level->AddGameObject(SharedPtr<GameObject>(keeper));
        BuildBoxMaps();
        // Shadows as the game has them: up to 10 above their floor.
        m_oldShadowMaxHeight = GetShadowMaxHeight();
        LoadShadowMaxHeight();
    }
    ~BlockWorld()
    {
        world.Engine()->SetConfigValue("shadow_max_height", std::to_string(m_oldShadowMaxHeight).c_str());
        LoadShadowMaxHeight();
        FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
        world.Engine()->ClearGameObjects();
        level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
    }
    BlockWorld(const BlockWorld&) = delete;
    BlockWorld& operator=(const BlockWorld&) = delete;

    // A new object of the kind loaded from its record, in room 0 with the
    // id; null (after a failed expectation) when the record is refused.
    template <class T>
    T* Add(int id, const std::string& record, int room = 0)
    {
        T* object = new T;
        SharedPtr<GameObject> held(object);
        object->SetId(id);
        object->SetRoomId(room);
        SharedPtr<File> file = MemoryFile(FactoryText(record));
        const bool isLoaded = object->Load(file.GetPtr());
        EXPECT_TRUE(isLoaded) << record;
        if (!isLoaded)
            return nullptr;
        level->AddGameObject(held);
        return object;
    }

    PetBlock* AddCube(int id, float x, float z, float yRotation = 0, float y = 0)
    {
        return Add<PetBlock>(id, BlockRecord(x, y, z, yRotation, "cube.comp"));
    }

    TestTree* AddTree(int id, float x, float y, float z)
    {
        TestTree* tree = new TestTree;
        SharedPtr<GameObject> held(tree);
        tree->SetId(id);
        tree->SetRoomId(0);
        tree->SetSolid(SolidComponent::LoadSolid("cube.comp"));
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        tree->SetOrientation(at);
        level->AddGameObject(held);
        return tree;
    }

    void PlaceKeeper(float x, float y, float z, float yRotation = 0)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        at.SetYRot(yRotation);
        keeper->SetOrientation(at);
    }

    // The keeper picks the block up, and it follows him for a frame.
    void Carry(PetBlock* block)
    {
        keeper->SetCarried(block);
        Frame({block});
    }

    // One frame: the heights of each object refreshed, then its update.
    void Frame(const std::vector<GameObject*>& objects, float dt = kBlockFrame)
    {
        std::vector<GameObject*> all = objects;
        for (GameObject* object : all) {
            if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(object))
                visible->RefreshHeights();
        }
        world.Step(dt, all);
    }

    // Frames until the block rests in state 0, at most the seconds given.
    void Settle(PetBlock* block, float seconds = 4)
    {
        for (float t = 0; t < seconds; t += kBlockFrame)
            Frame({block});
    }

    BoxMap* Map(int room = 0) const { return GetRoomBoxMap(level.GetPtr(), room); }

    ZooTestWorld world;
    SharedPtr<Level> level;
    PetPlayer* keeper = nullptr;

private:
    float m_oldShadowMaxHeight = 1;
    float m_oldGravity = 0;
};

}

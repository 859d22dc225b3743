#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/blocks/Grave.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "tests/support/RecordingCharacter.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"
#include "tests/zoo/hud/ZooGuiTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

// Writes the name of each effect played (without the file root).
class RecordingSounds : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float volume) override
    {
        (void)volume;
        played.push_back(name.substr(name.rfind('/') + 1));
        return true;
    }
    std::vector<std::string> played;
};

// A small takeable drawn as one recording mesh, of the activated type
// "test-takeable".
class TestTakeable : public PetTakeableMesh {
public:
    explicit TestTakeable(int id, std::vector<std::string>* log)
    {
        SetId(id);
        AddCharacter(SharedPtr<Character>(new RecordingCharacter(log, std::to_string(id))));
    }
    const char* GetTypeName() override { return "test-takeable"; }
};

// A solid box of 1 by 1 by 1 standing on the origin, x and z from -0.5 to
// 0.5: its bottom and top as floor squares and its four sides.
inline std::vector<LeafVertex> CubeLeaf()
{
    const float a = -0.5f;
    const float b = 0.5f;
    auto quad = [](LeafVertex p, LeafVertex q, LeafVertex r, LeafVertex t) {
        return std::vector<LeafVertex>{p, q, r, p, r, t};
    };
    std::vector<LeafVertex> cube;
    for (const std::vector<LeafVertex>& face :
         {quad({a, 0, a, 0, 0}, {b, 0, a, 0, 0}, {b, 0, b, 0, 0}, {a, 0, b, 0, 0}),
          quad({a, 1, a, 0, 0}, {a, 1, b, 0, 0}, {b, 1, b, 0, 0}, {b, 1, a, 0, 0}),
          quad({a, 0, a, 0, 0}, {a, 1, a, 0, 0}, {b, 1, a, 0, 0}, {b, 0, a, 0, 0}),
          quad({a, 0, b, 0, 0}, {b, 0, b, 0, 0}, {b, 1, b, 0, 0}, {a, 1, b, 0, 0}),
          quad({a, 0, a, 0, 0}, {a, 0, b, 0, 0}, {a, 1, b, 0, 0}, {a, 1, a, 0, 0}),
          quad({b, 0, a, 0, 0}, {b, 1, a, 0, 0}, {b, 1, b, 0, 0}, {b, 0, b, 0, 0})})
        cube.insert(cube.end(), face.begin(), face.end());
    return cube;
}

// A zoo for the tests of takeables and pets: a fresh engine with the
// built-in configuration and a sound recorder, a level (id 0, no rooms;
// the level of the level server's current factory, so that workers added
// while playing run in it) whose room 0 holds the keeper (id 1, at the origin) and player 0's zoo
// record, the HUD, tutorial box, grave notes, pet counters and activated
// types all new, and a temporary folder that is File's root, holding the
// keeper's two solids and the two grave stones ("grave1.comp",
// "grave2.comp": a solid box of 1 by 1 by 1 on the origin each). The HUD and
// the tutorial box are loaded from the test files of ZooGuiTestFiles.h, every
// HUD button hidden. Everything is put back afterwards.
class ZooTestWorld {
public:
    ZooTestWorld() : m_root(m_dir.Path())
    {
        SetGameConfigDefaults();
        ResetZoo();
        WriteZooGuiFiles(m_dir);
        EXPECT_TRUE(LoadZooGui());
        m_engine->SetSoundPlayer(m_sounds);
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        server->NewFactory();
        server->GetLevelFactory()->CreateLevel(0);
        level = server->GetLevelFactory()->GetLevel();
        WriteKeeperSolids();
        keeper = new PetPlayer;
        keeper->SetRoomId(0);
        level->AddGameObject(SharedPtr<GameObject>(keeper));
        info = new PetPlayerInfo(0, "Ann", false, false);
        m_engine->GetGameState()->AddPlayer(info);
        Write("grave.leaf", LeafLines("4\n", 2, CubeLeaf(), false, 1, 1));
        for (const char* name : {"grave1.comp", "grave2.comp"})
            Write(name, DataFile("1\ngrave.leaf\n0\n0\n0\n0\n0\n0\n"));
    }
    ~ZooTestWorld()
    {
        m_engine->ClearGameObjects();
        level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
        ResetZoo();
    }
    ZooTestWorld(const ZooTestWorld&) = delete;
    ZooTestWorld& operator=(const ZooTestWorld&) = delete;

    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }
    Hud* GetHud() const { return Singleton<Hud>::Instance(); }
    Tutorial* GetTutorial() const { return Singleton<Tutorial>::Instance(); }
    const std::vector<std::string>& Played() const { return m_sounds->played; }
    void ClearPlayed() { m_sounds->played.clear(); }
    // The calls made to the recording renderer.
    std::vector<std::string>& GlCalls() { return m_engine.GlCalls(); }
    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }

    // Adds the object to room 0 of the level; answers it.
    template <class T>
    T* Add(T* object)
    {
        object->SetRoomId(0);
        level->AddGameObject(SharedPtr<GameObject>(object));
        return object;
    }

    // A herbivore "rabbit" egg with id: stage 0 one egg mesh, stage 1 the
    // six part meshes, new statistics, at the place given, in room 0.
    Pet* AddPet(int id, float x = 0, float y = 0, float z = 0, bool isCarnivore = false)
    {
        Pet* pet = isCarnivore ? static_cast<Pet*>(new Dino) : static_cast<Pet*>(new Veg);
        pet->SetId(id);
        pet->SetSpecies(isCarnivore ? "dino" : "rabbit");
        pet->SetCarnivore(isCarnivore);
        pet->SetStats(SharedPtr<PetStats>(new PetStats));
        SharedPtr<PetStage> egg(new PetStage("egg"));
        egg->AddMesh(Mesh("kn-egg1"));
        pet->AddStage(egg);
        SharedPtr<PetStage> grown(new PetStage("grown"));
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
            grown->AddMesh(Mesh(std::string("rabbit-") + part));
        pet->AddStage(grown);
        pet->SetStage(0);
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        pet->SetOrientation(at);
        return Add(pet);
    }

    // One frame of dt seconds of engine time, then the update of each
    // object given.
    void Step(float dt, const std::vector<GameObject*>& objects)
    {
        m_time += dt;
        Engine()->SetTime(m_time);
        for (GameObject* object : objects)
            object->Update();
    }

    SharedPtr<Level> level;
    PetPlayer* keeper = nullptr;
    PetPlayerInfo* info = nullptr;
    std::vector<std::string> meshLog;

private:
    // The keeper's destination sign "arrow.leaf", a solid box of one unit
    // on the origin, and the arrow over the object at hand,
    // "lusk-flag-arrow.move": that box bobbing 2 above its place.
    void WriteKeeperSolids() const
    {
        std::vector<LeafVertex> box = FloorSquare();
        for (LeafVertex v : FloorSquare()) {
            v.y = 1;
            box.push_back(v);
        }
        Write("arrow.leaf", LeafLines("4\n", 2, box, false, 1, 1));
        Write("lusk-flag-arrow.move",
              DataFile("arrow.leaf\n0\n0\n0\n0\n0\n0\nshm_move\n0\n0\n0\n0\n1\n0\n0.1\n2\n0\n0\n0\n0\n"));
    }

    SharedPtr<Character> Mesh(const std::string& name)
    {
        SharedPtr<Character> mesh(new RecordingCharacter(&meshLog, name));
        mesh->SetName(name);
        return mesh;
    }

    static void ResetZoo()
    {
        Singleton<SingleSoundFxManager>::Destroy();
        ReleaseZooGui();
        Pet::ResetCounters();
        PetTakeable::ClearActivatedTypes();
    }

    FreshEngine m_engine;
    TestTempDir m_dir;
    ScopedFileRoot m_root;
    SharedPtr<RecordingSounds> m_sounds{new RecordingSounds};
    double m_time = 0;
};

}

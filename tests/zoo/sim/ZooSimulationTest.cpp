// Three minutes of a zoo, without drawing, in the first room of the shipped
// demo level, among the pets and trees the level keeps there: ten more
// herbivores (one of them fed and ready to lay an egg once it has eaten
// again and been grown for two minutes), a dinosaur's egg, and two more
// fruit trees; the keeper shakes down the trees' fruit every few seconds,
// hatches every egg that is laid (or lies in the room) at once, and the
// dinosaur's after two and a half minutes (a dinosaur eats a herbivore every
// few seconds). Frames of 1/30 s from fixed seeds. No pet may pass through a
// wall of the room or leave the play area; the dinosaur eats a pet; the
// fed pet lays an egg, which hatches.
#include "foundation/core/Random.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "scene/characters/SingleCharacterManager.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorkers.h"
#include "world/objects/Controller.h"
#include "world/objects/Portal.h"
#include "world/running/EngineRunningBase.h"
#include "zoo/collisions/ZooCollisionPass.h"
#include "zoo/food/PetFood.h"
#include "zoo/food/PetTree.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/workers/LevelWorkerAddPet.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooDemoData.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kFrames = 180 * 30;
constexpr int kShakeFrames = 6 * 30;
constexpr int kDinoHatchFrame = 150 * 30;
// Clear of the level's own pets, 5000 to 5007.
constexpr int kFedPetId = 5100;
constexpr int kDinoId = 5110;
constexpr int kFirstTreeId = 21000;
const char* const kSpecies[] = {"rabbit", "cat", "dog", "sqirrel"};
const char* const kParts[] = {"arms", "body", "ears", "head", "legs", "tail"};

class SimulationState : public EngineRunningBase {
public:
    void DrawPlayerScene() override {}
};

class ZooSimulationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.IsReady());
        Controller::LoadSettings();
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
        std::srand(2024);
        MtSeed(2024);
        RegisterPortal();
        RegisterPortalDestination();
        RegisterPetGameTypes();
        PetTakeable::ActivateType(PetFood::kTypeName);
        PetTakeable::ActivateType(Pet::kTypeName);
        // The test's own keeper takes the place of the level's.
        Engine()->ClearGameObjects();
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        int result = 2;
        m_printed += Printed([&] {
            for (int call = 0; result == 2 && call < 10000; ++call)
                result = server->Load("demo.tovu2", false, 0, false);
        });
        ASSERT_EQ(result, 1) << m_printed;
        m_level = server->GetLevel();
        ASSERT_TRUE(m_level);
        m_level->SetRoom(0);
        Engine()->EraseGameObject(PetPlayer::kPlayerId);
        m_keeper = new PetPlayer;
        m_keeper->AddCharacter(Singleton<SingleCharacterManager>::Instance()->GetCharacter("keeper"));
        m_keeper->SetRoomId(0);
        Place(m_keeper, VertexBase(0, 0.5f, 9));
        m_level->AddGameObject(SharedPtr<GameObject>(m_keeper));

        // Beside the level's trees of the first two fruits, at (-6, -4) and
        // (8, -5).
        AddTree(kFirstTreeId, 6, -6, 1);
        AddTree(kFirstTreeId + 1, 3, 6, 2);
        for (int i = 0; i < 10; ++i) {
            const float x = -14 + 3.0f * static_cast<float>(i);
            const float z = i % 2 ? -12 : 2;
            AddHerbivore(kFedPetId + i, x, z, i);
        }
        AddDinosaur(kDinoId, 14, 9);
        if (HasFatalFailure())
            return;
        // The level's own pets, which lay no egg in this test's count.
        for (const auto& entry : Engine()->GetGameObjects()) {
            if (dynamic_cast<Pet*>(entry.second.GetPtr()))
                m_startPets.insert(entry.first);
        }
        Pet* fed = GetPet(kFedPetId);
        ASSERT_NE(fed, nullptr);
        fed->GetStats()->foodCount = 9;

        m_state = new SimulationState;
        Engine()->RegisterEngineState(kZooPlayStateName, m_state);
        Engine()->ChangeState(kZooPlayStateName, 1);
        m_state->OnNewRoom();
        ASSERT_TRUE(m_state->GetLevel());
        m_level->AddRoomHeights(&m_roomWalls, &m_everywhere);
        ASSERT_GT(m_roomWalls.GetNumWallPolys(), 0);
    }
    void TearDown() override
    {
        Engine()->ClearGameObjects();
        m_level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<SingleGameObjectFactory>::Instance()->Add("portal", nullptr);
        Singleton<SingleGameObjectFactory>::Instance()->Add("portaldest", nullptr);
        FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
    }

    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }
    LevelFactorySimple* Factory() const
    {
        return Singleton<LevelServeOnFly>::Instance()->GetLevelFactory().GetPtr();
    }
    Pet* GetPet(int id) const { return dynamic_cast<Pet*>(Engine()->GetGameObject(id).GetPtr()); }

    static void Place(GameObject* object, const VertexBase& at)
    {
        Orientation o;
        o.SetVertex(at);
        object->SetOrientation(o);
    }

    void AddTree(int id, float x, float z, int foodType)
    {
        SharedPtr<PetTree> tree(new PetTree);
        tree->SetId(id);
        tree->SetRoomId(0);
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        tree->SetOrientation(at);
        ASSERT_TRUE(tree->SetFoodType(foodType));
        SharedPtr<LevelWorkerGameObjects> worker(new LevelWorkerGameObjects);
        worker->SetGameObject(tree);
        m_printed += Printed([&] { Factory()->AddWorker(worker, true); });
    }

    void AddPet(SharedPtr<LevelWorkerAddPet> worker, int id, float x, float z, int stage = 1)
    {
        worker->SetPetId(id);
        worker->SetRoomId(0);
        worker->SetCurrentStage(stage);
        Orientation at;
        at.SetVertex(VertexBase(x, 0.5f, z));
        at.SetYRot(static_cast<float>((id * 71) % 360));
        worker->SetOrientation(at);
        m_printed += Printed([&] { Factory()->AddWorker(worker, true); });
        ASSERT_TRUE(worker->GetPet());
    }

    // A herbivore that wants the fruit of one of the trees, as a task would
    // have it ask.
    void AddHerbivore(int id, float x, float z, int index)
    {
        SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
        worker->AddStage({"kn-egg1"});
        std::vector<std::string> parts;
        for (const char* part : kParts)
            parts.push_back(std::string(kSpecies[index % 4]) + "-" + part + "-" + std::to_string(1 + index % 5));
        worker->AddStage(parts);
        worker->SetSize(0.6f + 0.05f * static_cast<float>(index));
        AddPet(worker, id, x, z);
        if (!worker->GetPet())
            return;
        worker->GetPet()->SetWanted(PetTree::GetFruitSolidName(index % 3));
    }

    void AddDinosaur(int id, float x, float z)
    {
        SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
        worker->SetCarnivore(true);
        worker->AddStage({"kn-egg3"});
        worker->AddStage({"dinosaur"});
        worker->SetSize(1.0f);
        AddPet(worker, id, x, z, 0);
        if (worker->GetPet()) {
            EXPECT_TRUE(worker->GetPet()->IsEgg());
        }
    }

    // The keeper's part: it shakes down the fruit that hangs on the trees
    // every few seconds, and picks up and drops every new egg, which hatches
    // it.
    void Keep(int frame)
    {
        const GameObjectMap& room = Engine()->GetGameObjectsInRoom(m_level->GetId(), 0);
        std::vector<SharedPtr<GameObject>> objects;
        for (const auto& entry : room)
            objects.push_back(entry.second);
        for (const SharedPtr<GameObject>& object : objects) {
            if (PetFood* fruit = dynamic_cast<PetFood*>(object.GetPtr())) {
                if (frame % kShakeFrames == 0 && fruit->GetState() == PetFood::kStateOnTree) {
                    m_keeper->ForgetObject(m_keeper->GetObjectAtHand());
                    m_keeper->SetObjectAtHand(fruit);
                    m_keeper->DoAction();
                }
                continue;
            }
            Pet* pet = dynamic_cast<Pet*>(object.GetPtr());
            if (!pet || !pet->IsEgg() || m_handled.count(pet->GetId()) || pet->GetState() != 0)
                continue;
            if (pet->GetId() == kDinoId && frame < kDinoHatchFrame)
                continue;
            m_handled.insert(pet->GetId());
            m_keeper->SetCarried(pet);
            m_keeper->DropCarried();
        }
    }

    // Every pet of the room is inside the play area, and none went through
    // a wall of the room since the last frame.
    void CheckPets(int frame)
    {
        static const float s_minX = Engine()->GetConfigFloat("bound_min_x");
        static const float s_maxX = Engine()->GetConfigFloat("bound_max_x");
        static const float s_minZ = Engine()->GetConfigFloat("bound_min_z");
        static const float s_maxZ = Engine()->GetConfigFloat("bound_max_z");
        std::map<int, VertexBase> now;
        for (const auto& entry : Engine()->GetGameObjectsInRoom(m_level->GetId(), 0)) {
            Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr());
            if (!pet || pet->GetCarrier())
                continue;
            const VertexBase at = pet->GetPosition();
            const std::string where = "pet " + std::to_string(pet->GetId()) + " at frame " + std::to_string(frame) +
                                      " (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            // A pet is held inside the bounds by its own update; a push from
            // a collision later in the same frame may carry it past them by
            // less than its size until its next update brings it back.
            const BoundingSphere* sphere = pet->GetBoundingSphere();
            const float slack = sphere ? sphere->GetRadius() : 0.0f;
            if (!(at.x >= s_minX - slack && at.x <= s_maxX + slack && at.z >= s_minZ - slack &&
                  at.z <= s_maxZ + slack))
                m_faults.push_back(where + " is outside the play area");
            const auto before = m_positions.find(pet->GetId());
            const VertexBase up(0, 0.5f, 0);
            if (before != m_positions.end() && (before->second - at).Length() < 2 &&
                m_roomWalls.IsWallOnSegment(before->second + up, at + up, 0.01f))
                m_faults.push_back(where + " went through a wall");
            now[pet->GetId()] = at;
        }
        m_positions.swap(now);
    }

    ZooTestWorld m_world;
    ZooDemoData m_data;
    SharedPtr<Level> m_level;
    PetPlayer* m_keeper = nullptr;
    SimulationState* m_state = nullptr;
    ZooCollisionPass m_collisions;
    HeightWallSet m_roomWalls;
    BoundingSphere m_everywhere{0, 0, 0, 1000};
    std::map<int, VertexBase> m_positions;
    std::set<int> m_handled;
    std::set<int> m_startPets;
    std::string m_printed;
    std::vector<std::string> m_faults;
    float m_oldGravity = 0;
};

TEST_F(ZooSimulationTest, ThreeMinutesOfAZoo)
{
    double time = 0;
    Printed([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            time += kFrameSeconds;
            Engine()->SetTime(time);
            Engine()->Update();
            m_collisions.Run(*m_level);
            Keep(frame);
            CheckPets(frame);
            if (!m_faults.empty())
                break;
        }
    });
    EXPECT_TRUE(m_faults.empty()) << m_faults.front();
    EXPECT_GE(Pet::GetEatenByDinosCount(), 1);
    // The fed pet's egg: a pet of the zoo made while it ran, hatched.
    std::vector<int> hatched;
    for (const int id : m_handled) {
        if (m_startPets.count(id))
            continue;
        Pet* egg = GetPet(id);
        if (egg && !egg->IsEgg())
            hatched.push_back(id);
    }
    EXPECT_FALSE(hatched.empty()) << "eggs laid: " << m_handled.size();
}

}
}

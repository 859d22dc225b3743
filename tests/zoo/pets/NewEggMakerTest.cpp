/*
 * Checks how a new egg is made from a parent pet or from none: which meshes its two stages get,
 * what it shares with the parent, and when no egg is made. Parents come from a pet worker run
 * through the level factory, the same list in which each new egg leaves a worker of its own. The
 * tests therefore compare the number of workers before and after: one more for an egg, none for a
 * refusal. A refusal also answers id 0 and prints its reason.
 */
#include "zoo/pets/NewEggMaker.h"

#include "foundation/core/Random.h"
#include "foundation/core/StringUtils.h"
#include "scene/characters/Character.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/workers/LevelWorkerAddPet.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/zoo/ZooDemoData.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The order matters: a part's index here is its index in a grown mesh list, so index 3 is the
// head.
const std::vector<std::string> kParts = {"arms", "body", "ears", "head", "legs", "tail"};

class NewEggMakerTest : public testing::Test {
protected:
    // The check sits here and not in a constructor because a fatal assertion returns from its
    // function, which a constructor does not allow. The fixed seed repeats the same random draws
    // on each run, so the sets collected from them do not vary.
    void SetUp() override
    {
        ASSERT_TRUE(m_data.IsReady());
        MtSeed(99);
    }

    // A hatched pet made by the pet worker: a cat (skins 3 and 4) in room
    // 2, or a dinosaur.
    Pet* AddParent(int id, bool isCarnivore)
    {
        SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
        worker->SetPetId(id);
        worker->SetRoomId(2);
        worker->SetCarnivore(isCarnivore);
        worker->SetCurrentStage(1);
        if (isCarnivore) {
            worker->AddStage({"kn-egg3"});
            worker->AddStage({"dinosaur"});
        } else {
            worker->AddStage({"kn-egg2"});
            // A child is expected to have skins 1 and 2, so a parent with 3 and 4 shows that the
            // skins are drawn anew and not copied.
            worker->AddStage({"cat-arms-3", "cat-body-4", "cat-ears-3", "cat-head-4", "cat-legs-3", "cat-tail-4"});
        }
        worker->GetTaskList()->Add("pet-task-pet3.txt");
        // The pet is read from the worker straight after this call, so the worker has to have
        // finished its work by the time AddWorker returns.
        Printed([&] { Factory()->AddWorker(worker, true); });
        EXPECT_TRUE(worker->GetPet());
        return worker->GetPet().GetPtr();
    }

    static LevelFactorySimple* Factory() { return Singleton<LevelServeOnFly>::Instance()->GetLevelFactory().GetPtr(); }

    // Answers the new egg's id, or 0 when none was made. What was printed is caught in either case
    // and handed over only if the caller asks for it.
    int MakeEgg(Pet* parent, std::string* printed = nullptr)
    {
        int id = 0;
        const std::string output = Printed([&] { id = MakeNewEgg(parent); });
        if (printed)
            *printed = output;
        return id;
    }

    // The cast makes this null for an object that is not a pet, so a caller can check kind and
    // presence at once.
    Pet* GetPet(int id) { return dynamic_cast<Pet*>(m_world.Engine()->GetGameObject(id).GetPtr()); }

    ZooTestWorld m_world;
    ZooDemoData m_data;
};

TEST_F(NewEggMakerTest, TheMeshNamesOfEachKindOfParent)
{
    Pet* cat = AddParent(5000, false);
    Pet* dino = AddParent(5001, true);
    std::set<std::string> species;
    std::set<std::string> eggs;
    std::set<int> parentlessSkins;
    std::set<int> childSkins;
    // Comparing whole sets after the loop checks both ways: nothing outside the expected values
    // came up, and each expected value came up at least once in the 200 rounds.
    for (int i = 0; i < 200; ++i) {
        // Parentless: six parts in order, one species, skins 1 to 5.
        const std::vector<std::string> grown = MakeGrownMeshList(nullptr, false);
        ASSERT_EQ(grown.size(), 6u);
        // A name such as "cat-arms-3" splits into species, part and skin. The first part's species
        // is the one the other five must match.
        const std::string kind = Split(grown[0], '-')[0];
        species.insert(kind);
        for (size_t part = 0; part < 6; ++part) {
            const std::vector<std::string> pieces = Split(grown[part], '-');
            ASSERT_EQ(pieces.size(), 3u) << grown[part];
            EXPECT_EQ(pieces[0], kind);
            EXPECT_EQ(pieces[1], kParts[part]);
            parentlessSkins.insert(std::stoi(pieces[2]));
        }
        const std::vector<std::string> egg = MakeEggMeshList(nullptr);
        ASSERT_EQ(egg.size(), 1u);
        eggs.insert(egg[0]);
        // A herbivore's child: the parent's parts, skins 1 and 2.
        const std::vector<std::string> child = MakeGrownMeshList(cat, false);
        ASSERT_EQ(child.size(), 6u);
        for (size_t part = 0; part < 6; ++part) {
            // For the arms the prefix is "cat-arms-", 9 characters long, so what follows it in
            // "cat-arms-2" is the skin, 2.
            const std::string prefix = "cat-" + kParts[part] + "-";
            ASSERT_EQ(child[part].compare(0, prefix.size(), prefix), 0) << child[part];
            childSkins.insert(std::stoi(child[part].substr(prefix.size())));
        }
    }
    EXPECT_EQ(species, (std::set<std::string>{"rabbit", "cat", "dog", "sqirrel"}));
    EXPECT_EQ(eggs, (std::set<std::string>{"kn-egg1", "kn-egg2", "kn-egg3"}));
    EXPECT_EQ(parentlessSkins, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(childSkins, (std::set<int>{1, 2}));
    EXPECT_EQ(MakeEggMeshList(cat), std::vector<std::string>{"kn-egg2"});
    // A dinosaur's child grows into the same dinosaur.
    EXPECT_EQ(MakeEggMeshList(dino), std::vector<std::string>{"kn-egg3"});
    EXPECT_EQ(MakeGrownMeshList(dino, true), std::vector<std::string>{"dinosaur"});
}

TEST_F(NewEggMakerTest, AHerbivoresEggSharesItsTaskListAndJoinsTheZoo)
{
    Pet* cat = AddParent(5000, false);
    const size_t workers = Factory()->GetWorkers().size();
    const int id = MakeEgg(cat);
    // The parent holds 5000, so the egg gets the next id.
    EXPECT_EQ(id, 5001);
    Pet* egg = GetPet(id);
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(dynamic_cast<Veg*>(egg));
    EXPECT_TRUE(egg->IsEgg());
    EXPECT_EQ(egg->GetStage(), 0);
    EXPECT_FLOAT_EQ(egg->GetSize(), 1);
    EXPECT_FLOAT_EQ(egg->GetStats()->foodCount, 0);
    // The statistics must be the egg's own, unlike the task list below, or feeding one pet would
    // count for the other.
    EXPECT_NE(egg->GetStats().GetPtr(), cat->GetStats().GetPtr());
    EXPECT_EQ(egg->GetRoomId(), 2);
    EXPECT_EQ(egg->GetSpecies(), "cat");
    EXPECT_EQ(egg->GetPetStage(0)->GetMesh(0)->GetName(), "kn-egg2");
    ASSERT_EQ(egg->GetPetStage(1)->GetNumMeshes(), 6);
    // The character's name is the mesh name without its skin number, so the check holds whichever
    // skin was drawn.
    EXPECT_EQ(egg->GetPetStage(1)->GetMesh(3)->GetName(), "cat-head");
    // One list for both: the child sets its parent's tasks.
    EXPECT_EQ(egg->GetTaskList().GetPtr(), cat->GetTaskList().GetPtr());
    // The egg's worker is the one added last, and it can be found by the egg's id.
    ASSERT_EQ(Factory()->GetWorkers().size(), workers + 1);
    EXPECT_EQ(Factory()->GetObjectWorker(id).GetPtr(), Factory()->GetWorkers().back().GetPtr());
}

TEST_F(NewEggMakerTest, ADinosaursEggGrowsIntoTheSameDinosaur)
{
    Pet* dino = AddParent(5000, true);
    Pet* egg = GetPet(MakeEgg(dino));
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(dynamic_cast<Dino*>(egg));
    EXPECT_TRUE(egg->IsCarnivore());
    EXPECT_EQ(egg->GetPetStage(0)->GetMesh(0)->GetName(), "kn-egg3");
    EXPECT_EQ(egg->GetPetStage(1)->GetMesh(0)->GetName(), "dinosaur");
}

TEST_F(NewEggMakerTest, AnEggWithoutAParentIsNeverACarnivore)
{
    // The egg mesh of a parentless egg is drawn at random and can be "kn-egg3", the one a dinosaur
    // has. Repeating the call shows that the egg is a herbivore whatever was drawn.
    for (int i = 0; i < 20; ++i) {
        Pet* egg = GetPet(MakeEgg(nullptr));
        ASSERT_NE(egg, nullptr);
        EXPECT_TRUE(dynamic_cast<Veg*>(egg));
        EXPECT_FALSE(egg->IsCarnivore());
        EXPECT_EQ(egg->GetRoomId(), m_world.level->GetRoomId());
        EXPECT_TRUE(egg->GetTaskList()->IsEmpty());
        ASSERT_EQ(egg->GetPetStage(1)->GetNumMeshes(), 6);
    }
}

// A parent from a damaged record, without meshes in its stages, was read
// past its empty mesh lists.
TEST_F(NewEggMakerTest, AParentWithEmptyStagesMakesNoEgg)
{
    Pet* parent = nullptr;
    Printed([&] { parent = new Veg; });
    parent->SetId(5000);
    // The only stage has no mesh and there is no grown stage, so neither an egg mesh nor body
    // meshes can be taken from this parent.
    parent->AddStage(SharedPtr<PetStage>(new PetStage("egg")));
    m_world.Add(parent);
    const size_t workers = Factory()->GetWorkers().size();
    std::string printed;
    EXPECT_EQ(MakeEgg(parent, &printed), 0);
    EXPECT_EQ(printed, "No new egg: the parent has no egg or no body meshes.\n");
    EXPECT_EQ(Factory()->GetWorkers().size(), workers);
}

TEST_F(NewEggMakerTest, WithEveryPetIdTakenNoEggIsMadeAndNoneSaved)
{
    Pet* cat = AddParent(5000, false);
    // With the cat at 5000 these 999 objects fill the ids 5000 to 5999. They are plain objects and
    // not pets, as an id counts as taken whatever holds it.
    for (int id = 5001; id <= 5999; ++id)
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    const size_t workers = Factory()->GetWorkers().size();
    std::string printed;
    EXPECT_EQ(MakeEgg(cat, &printed), 0);
    EXPECT_EQ(printed, "No free game object id for a new egg.\n");
    EXPECT_EQ(Factory()->GetWorkers().size(), workers);
}

}
}

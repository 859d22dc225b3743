/*
 * Sends pet records through reading, building and saving, and checks the pet that comes out and
 * the text written back. Stage, Record and RabbitRecord compose the record text, Read turns it
 * into a worker or a null pointer, Build lets that worker add its pet to the level, and Saved
 * gives text that can be compared with the record. The cases looped over in one test share the
 * fixture's world, so they use different pet ids, clear the objects in between, or expect no
 * object to be made.
 */
#include "zoo/workers/LevelWorkerAddPet.h"

#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2MultiSkin.h"
#include "scene/textures/Texture.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/zoo/ZooDemoData.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The lines of a stage: its count, then the names.
std::string Stage(const std::vector<std::string>& names)
{
    // The count comes from the list itself, so Stage({}) is a valid stage with count 0 and no
    // names. A test that needs a count larger than the data has to write the stage text by hand.
    std::string lines = "// num meshes this stage\n" + std::to_string(names.size()) + "\n// meshes follow\n";
    for (const std::string& name : names)
        lines += name + "\n";
    return lines;
}

// In a stage of several meshes a name has the form species-part-number. The first two pieces name
// the mesh and the number picks its skin: "rabbit-arms-1" gives mesh "rabbit-arms" with skin
// "kn-pet1.bmp". Tests that damage a name change a copy of this list.
const std::vector<std::string> kRabbit = {"rabbit-arms-1", "rabbit-body-2", "rabbit-ears-3",
                                          "rabbit-head-4", "rabbit-legs-5", "rabbit-tail-1"};

// An "add-pet" record as the game writes it, with the stages given, the
// current stage, the state and the pet id; placed at (1, 0, 2) turned 90.
std::string Record(const std::string& stages, int stageCount, int currentStage, int state, int petId,
                   int isCarnivore = 0)
{
    // The stage count is passed apart from the stage text so that the two can disagree. Fractions
    // are spelled with six decimals because saves are compared with this text byte by byte. After
    // the state and the pet id comes a 1 that says a placement follows; a record with 0 there has
    // no translation or rotation lines.
    return "// Room ID\n0\n// num stages\n" + std::to_string(stageCount) + "\n" + stages +
           "// current stage\n" + std::to_string(currentStage) + "\n// carnivore\n" + std::to_string(isCarnivore) +
           "\n// size\n0.600000\n// Pet stats\n3.000000\n4.000000\n5.000000\n2.000000\n1\npet\n0.750000\n1\n7\n"
           "-2.000000\n" +
           std::to_string(state) + "\n" + std::to_string(petId) +
           "\n1\n// Translation x, y, z\n1.000000\n0.000000\n2.000000\n// Rotation x, y, z\n0.000000\n90.000000\n"
           "0.000000\n1\nBunny\n// Tasklist: size, filenames\n1\npet-task-pet2.txt\n// Tasklist loop pos\n0\n"
           "// Tasklist current pos\n0\n";
}

std::string RabbitRecord(int currentStage = 1, int state = 0, int petId = -1)
{
    // Stage 0 is the egg and stage 1 the six-part rabbit, so valid current stages are 0 and 1. The
    // default pet id of -1 asks for a free id when the pet is built.
    return Record(Stage({"kn-egg2"}) + Stage(kRabbit), 2, currentStage, state, petId);
}

class LevelWorkerAddPetTest : public testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test's body, so no test runs without
    // its data.
    void SetUp() override { ASSERT_TRUE(m_data.IsReady()); }

    // The worker read from the record; null after a failed read, whose
    // printed lines go to printed.
    SharedPtr<LevelWorkerAddPet> Read(const std::string& record, std::string* printed = nullptr)
    {
        SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
        const SharedPtr<File> file = MemoryFile(DataFile(record));
        bool isRead = false;
        const std::string output = WithoutFileLines(Printed([&] { isRead = worker->Load(file.GetPtr()); }));
        if (printed)
            *printed = output;
        // A worker whose Load failed is dropped here, so no test can go on with a half-read one.
        return isRead ? worker : SharedPtr<LevelWorkerAddPet>();
    }

    // A true result does not mean that a pet was made: a dead pet's record and a level without a
    // free pet id also give true. Tests therefore check GetPet() as well.
    bool Build(LevelWorkerAddPet& worker, std::string* printed = nullptr)
    {
        bool isBuilt = false;
        const std::string output = Printed([&] { isBuilt = worker.AddToLevel(m_world.level.GetPtr(), nullptr); });
        if (printed)
            *printed = output;
        return isBuilt;
    }

    // The record written again, without the file's version lines.
    static std::string Saved(LevelWorkerAddPet& worker, std::string* printed = nullptr)
    {
        const SharedPtr<File> out = MemoryOutput();
        bool isSaved = false;
        const std::string output = Printed([&] { isSaved = worker.Save(out.GetPtr()); });
        if (printed)
            *printed = output;
        // An EXPECT rather than an ASSERT, since a fatal assertion cannot be used in a function
        // that returns a value. After a failed save the text is still returned and compared.
        EXPECT_TRUE(isSaved);
        const std::string text = MemoryText(out);
        // The first blank line ends the version lines, and the 2 skips its two newlines. The
        // records themselves contain no blank line, so the cut cannot fall inside one.
        return text.substr(text.find("\n\n") + 2);
    }

    // Members are destroyed in reverse order, so the world is still there while the demo data is
    // taken down.
    ZooTestWorld m_world;
    ZooDemoData m_data;
};

TEST_F(LevelWorkerAddPetTest, ARecordIsWrittenBackAsItWasRead)
{
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord());
    ASSERT_TRUE(worker);
    // The worker was not added to a level, so the save must come from what was read alone, with
    // the pet id still -1.
    EXPECT_EQ(Saved(*worker), RabbitRecord());
    EXPECT_EQ(worker->GetTaskList()->GetFileNames(), std::vector<std::string>{"pet-task-pet2.txt"});
}

TEST_F(LevelWorkerAddPetTest, PetIdMinusOneBecomesTheFirstFreeIdAndIsSaved)
{
    // This object occupies 5000, the first pet id, so the search has to move on to 5001. Without
    // it the test could not tell a search from a fixed first id.
    m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(5000)));
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord());
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    const SharedPtr<Pet> pet = worker->GetPet();
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->GetId(), 5001);
    EXPECT_EQ(worker->GetPetId(), 5001);
    EXPECT_EQ(m_world.Engine()->GetGameObject(5001).GetPtr(), pet.GetPtr());
    // The worker keeps the id it handed out. The saved record then says 5001 in place of -1, and
    // the pet has the same id after the next load.
    EXPECT_EQ(Saved(*worker), RabbitRecord(1, 0, 5001));
}

TEST_F(LevelWorkerAddPetTest, APetIsMadeFromItsRecord)
{
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord());
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    const SharedPtr<Pet> pet = worker->GetPet();
    ASSERT_TRUE(pet);
    // The carnivore number chooses the class: 0 makes a Veg, and 1 makes a Dino, as the
    // single-mesh test shows.
    EXPECT_TRUE(dynamic_cast<Veg*>(pet.GetPtr()));
    EXPECT_FALSE(pet->IsCarnivore());
    EXPECT_EQ(pet->GetSpecies(), "rabbit");
    EXPECT_EQ(pet->GetName(), "Bunny");
    EXPECT_FLOAT_EQ(pet->GetSize(), 0.6f);
    EXPECT_FLOAT_EQ(pet->GetPosition().x, 1);
    EXPECT_FLOAT_EQ(pet->GetPosition().z, 2);
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetYRot(), 90);
    // Pointers are compared, not values: pet and worker share one stats object, and below one task
    // list. A change made through the pet is thereby in the worker's next save without being
    // copied back.
    EXPECT_EQ(pet->GetStats().GetPtr(), worker->GetStats().GetPtr());
    EXPECT_FLOAT_EQ(pet->GetStats()->GetTypeAffection("pet"), 0.75f);
    EXPECT_EQ(pet->GetTaskList().GetPtr(), worker->GetTaskList().GetPtr());
    ASSERT_EQ(pet->GetNumStages(), 2);
    EXPECT_EQ(pet->GetStage(), 1);
    const SharedPtr<PetStage> egg = pet->GetPetStage(0);
    EXPECT_EQ(egg->GetLabel(), "egg");
    ASSERT_EQ(egg->GetNumMeshes(), 1);
    EXPECT_EQ(egg->GetMesh(0)->GetName(), "kn-egg2");
    const SharedPtr<PetStage> grown = pet->GetPetStage(1);
    // The label puts a space after every name, the last one included, and keeps the numbers that
    // the mesh names below have lost.
    EXPECT_EQ(grown->GetLabel(),
              "Meshes: rabbit-arms-1 rabbit-body-2 rabbit-ears-3 rabbit-head-4 rabbit-legs-5 rabbit-tail-1 ");
    ASSERT_EQ(grown->GetNumMeshes(), 6);
    // The skins follow the number at the end of each record name, not the position in the list.
    // The sixth part, "rabbit-tail-1", therefore has the same skin file as the first.
    const char* const kSkins[] = {"kn-pet1.bmp", "kn-pet2.bmp", "kn-pet3.bmp",
                                  "kn-pet4.bmp", "kn-pet5.bmp", "kn-pet1.bmp"};
    const char* const kParts[] = {"rabbit-arms", "rabbit-body", "rabbit-ears",
                                  "rabbit-head", "rabbit-legs", "rabbit-tail"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kParts[i]);
        EXPECT_EQ(grown->GetMesh(i)->GetName(), kParts[i]);
        const CharacterMd2MultiSkin* skinned = dynamic_cast<CharacterMd2MultiSkin*>(grown->GetMesh(i).GetPtr());
        // Fatal, because the next lines use the pointer; a part of another mesh class would
        // otherwise crash the test.
        ASSERT_NE(skinned, nullptr);
        ASSERT_EQ(skinned->GetSkins().size(), 1u);
        EXPECT_EQ(skinned->GetSkins()[0]->GetFileName(), kSkins[i]);
    }
}

TEST_F(LevelWorkerAddPetTest, ASingleMeshStageGivesAnEggStageAndAnEmptyOne)
{
    const SharedPtr<LevelWorkerAddPet> worker =
        Read(Record(Stage({"kn-egg3"}) + Stage({"dinosaur"}), 2, 1, 0, 5100, 1));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    const SharedPtr<Pet> pet = worker->GetPet();
    ASSERT_TRUE(pet);
    EXPECT_TRUE(dynamic_cast<Dino*>(pet.GetPtr()));
    EXPECT_TRUE(pet->IsCarnivore());
    EXPECT_EQ(pet->GetSpecies(), "dino");
    // Two stages in the record become three on the pet: 0 is the egg "kn-egg3", 1 holds the whole
    // mesh "dinosaur" and is labelled "egg" too, and 2 has the "Meshes:" label but no mesh. The
    // record's current stage 1 thus still points at the dinosaur.
    ASSERT_EQ(pet->GetNumStages(), 3);
    EXPECT_EQ(pet->GetPetStage(0)->GetMesh(0)->GetName(), "kn-egg3");
    EXPECT_EQ(pet->GetPetStage(1)->GetLabel(), "egg");
    ASSERT_EQ(pet->GetPetStage(1)->GetNumMeshes(), 1);
    EXPECT_EQ(pet->GetPetStage(1)->GetMesh(0)->GetName(), "dinosaur");
    EXPECT_EQ(pet->GetPetStage(2)->GetLabel(), "Meshes: dinosaur ");
    EXPECT_EQ(pet->GetPetStage(2)->GetNumMeshes(), 0);
    // Hatched: drawn as the dinosaur.
    EXPECT_EQ(pet->GetStage(), 1);
    EXPECT_EQ(pet->GetDebugName(), "Pet 5100 dinosaur");
}

// A zoo made elsewhere names meshes the character list lacks: the pet
// plays without them, and each missing one is reported.
TEST_F(LevelWorkerAddPetTest, AMeshTheCharacterListLacksIsReported)
{
    // Each case has its own pet id because the pets of earlier cases stay in the world. A part is
    // looked up without its number, so "wolf-arms-1" is reported as "wolf-arms", while a single
    // mesh such as "dragon" is reported as written.
    const struct {
        const char* what;
        std::string record;
        std::vector<std::string> reported;
    } kCases[] = {
        {"an egg", Record(Stage({"kn-egg9"}) + Stage(kRabbit), 2, 0, 0, 5100),
         {"Pet 5100: no mesh kn-egg9 in the character list; the pet goes without it."}},
        {"a dinosaur", Record(Stage({"kn-egg3"}) + Stage({"dragon"}), 2, 1, 0, 5101, 1),
         {"Pet 5101: no mesh dragon in the character list; the pet goes without it."}},
        {"body parts", Record(Stage({"kn-egg2"}) + Stage({"wolf-arms-1", "rabbit-body-2", "wolf-tail-3"}), 2, 1, 0,
                              5102),
         {"Pet 5102: no mesh wolf-arms in the character list; the pet goes without it.",
          "Pet 5102: no mesh wolf-tail in the character list; the pet goes without it."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const SharedPtr<LevelWorkerAddPet> worker = Read(c.record);
        ASSERT_TRUE(worker);
        std::string printed;
        ASSERT_TRUE(Build(*worker, &printed));
        ASSERT_TRUE(worker->GetPet());
        for (const std::string& line : c.reported)
            EXPECT_NE(printed.find(line), std::string::npos) << printed;
        // "rabbit-body" is in the character list, so a report about it would mean that a found
        // mesh was counted as missing because its neighbours were.
        EXPECT_EQ(printed.find("rabbit-body"), std::string::npos) << printed;
    }
}

TEST_F(LevelWorkerAddPetTest, ACarriedPetIsSavedLyingInTheZoo)
{
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord(1, 0, 5000));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    PetTakeable::ActivateType("pet");
    m_world.keeper->SetCarried(worker->GetPet().GetPtr());
    // Guards the check below: for a pet that was never picked up the saved state would be 0
    // anyway, and the test would pass without showing anything.
    ASSERT_EQ(worker->GetPet()->GetState(), PetTakeable::kStateCarried);
    const std::string saved = Saved(*worker);
    // The fragment runs from the last stats line over the state and the id to the placement flag.
    // It shows state 0 in place of the carried one, and the 1 shows that a position is still
    // written.
    EXPECT_NE(saved.find("-2.000000\n0\n5000\n1\n"), std::string::npos) << saved;
}

// A record (from a downloaded zoo) that says the pet is carried, though
// no one has it yet: the pet lies in the zoo as the save writes it, and a
// save and load of the built zoo keep it the same.
TEST_F(LevelWorkerAddPetTest, ARecordOfACarriedPetBuildsItLyingInTheZoo)
{
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord(1, PetTakeable::kStateCarried, 5000));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    // The state is reset while building, not just when saving, so the live pet and its saved
    // record agree.
    EXPECT_EQ(worker->GetPet()->GetState(), 0);
    const std::string saved = Saved(*worker);
    EXPECT_NE(saved.find("-2.000000\n0\n5000\n1\n"), std::string::npos) << saved;
}

TEST_F(LevelWorkerAddPetTest, TheLivePetIsSaved)
{
    // Starts as an egg at stage 0, so that the stage 1 in the save can only come from hatching the
    // live pet.
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord(0, 0, 5000));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(Build(*worker));
    const SharedPtr<Pet> pet = worker->GetPet();
    pet->Hatch();
    Orientation moved;
    moved.SetVertex(VertexBase(-3, 0, 4));
    pet->SetOrientation(moved);
    pet->GetStats()->foodCount = 6;
    const std::string saved = Saved(*worker);
    EXPECT_NE(saved.find("// current stage\n1\n"), std::string::npos) << saved;
    // The record said 0.600000, so this value is the live pet's and not a copy of what was read.
    EXPECT_NE(saved.find("// size\n0.500000\n"), std::string::npos) << saved;
    // The record's four numbers after the stats heading are 3, 4, 5 and 2. The food count is the
    // fourth, so the 2 after the 5 has become 6.
    EXPECT_NE(saved.find("5.000000\n6.000000\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("// Translation x, y, z\n-3.000000\n0.000000\n4.000000\n"), std::string::npos) << saved;
}

TEST_F(LevelWorkerAddPetTest, ADeadPetWithoutPlacementMakesNoPetAndSavesWithoutOne)
{
    std::string record = RabbitRecord(1, 9, 5000);
    // Cuts from the newline before the placement flag up to the 1 above the name, then puts a 0 in
    // the gap. The flag, the translation and the rotation all go, leaving "5000", "0", "1",
    // "Bunny" on successive lines.
    const size_t at = record.find("\n1\n// Translation");
    const size_t end = record.find("1\nBunny");
    record = record.substr(0, at) + "\n0\n" + record.substr(end);
    const SharedPtr<LevelWorkerAddPet> worker = Read(record);
    ASSERT_TRUE(worker);
    // A dead pet is no error: the worker reports success, so the rest of the zoo can load.
    EXPECT_TRUE(Build(*worker));
    EXPECT_FALSE(worker->GetPet());
    EXPECT_FALSE(m_world.Engine()->GetGameObject(5000));
    std::string printed;
    EXPECT_EQ(Saved(*worker, &printed), record);
    // The line is printed while saving, but the save still succeeds and writes the 0 flag back.
    EXPECT_EQ(printed, "NO ORIENTATION FOR PET!!\n");
}

TEST_F(LevelWorkerAddPetTest, WithEveryPetIdTakenTheRecordMakesNoPetAndIsKept)
{
    // Takes the whole range of pet ids, 1000 of them with both ends included. One id left free
    // would be given to the pet.
    for (int id = 5000; id <= 5999; ++id)
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    const SharedPtr<LevelWorkerAddPet> worker = Read(RabbitRecord());
    ASSERT_TRUE(worker);
    std::string printed;
    bool isBuilt = false;
    printed = Printed([&] { isBuilt = worker->AddToLevel(m_world.level.GetPtr(), nullptr); });
    EXPECT_TRUE(isBuilt);
    EXPECT_EQ(printed, "No free game object id for a pet.\n");
    EXPECT_FALSE(worker->GetPet());
    // The id stays -1, so the saved record asks for a free id again at the next load and the pet
    // is not lost.
    EXPECT_EQ(worker->GetPetId(), -1);
    EXPECT_EQ(Saved(*worker), RabbitRecord());
}

// Records may come from a downloaded zoo. The body-part names were split at
// '-' without a check (reading past the pieces of "cat-body"), and the
// current stage was not checked against the stages the pet would have.
TEST_F(LevelWorkerAddPetTest, DamagedRecordsAreRefusedWithTheirMessage)
{
    // What the file says of a number missing at its end, before the
    // worker's own message.
    const std::string kEnd = "Unexpected end of file, wanted integer.\n";
    // Copies of the rabbit with one bad name each. "cat-body" splits into two pieces in place of
    // three. "cat-ears-../x" has three, but the last is not a number, and that piece becomes part
    // of the skin's file name.
    std::vector<std::string> twoPieces = kRabbit;
    twoPieces[1] = "cat-body";
    std::vector<std::string> pathSkin = kRabbit;
    pathSkin[2] = "cat-ears-../x";
    // With two stages the current stage must be 0 or 1, so both 2 and -1 are refused. With none, 1
    // is refused, though 0 is accepted by a later test. The counts of 2000000000 end with a
    // message where the data ends, long before the count is reached.
    const struct {
        const char* what;
        std::string record;
        std::string message;
    } kCases[] = {
        {"a part name without a skin", Record(Stage({"kn-egg1"}) + Stage(twoPieces), 2, 1, 0, -1),
         "Bad mesh name for pet, expected species-part-number: cat-body\n"},
        {"a skin that is no number", Record(Stage({"kn-egg1"}) + Stage(pathSkin), 2, 1, 0, -1),
         "Bad mesh name for pet, expected species-part-number: cat-ears-../x\n"},
        {"a stage past the list", RabbitRecord(2), "Current stage 2 is not a stage of the pet (it has 2)\n"},
        {"a negative stage", RabbitRecord(-1), "Current stage -1 is not a stage of the pet (it has 2)\n"},
        {"no stages at a later stage", Record("", 0, 1, 0, -1),
         "Current stage 1 is not a stage of the pet (it has 0)\n"},
        {"a huge stage count", Record(Stage({"kn-egg1"}) + Stage(kRabbit), 2000000000, 1, 0, -1),
         kEnd + "Expected num meshes for stage\n"},
        {"a huge mesh count",
         "// Room ID\n0\n// num stages\n1\n// num meshes this stage\n2000000000\n// meshes follow\nkn-egg1\n",
         "Expected mesh name\n"},
        {"a missing mesh count", "// Room ID\n0\n// num stages\n2\n" + Stage({"kn-egg1"}),
         kEnd + "Expected num meshes for stage\n"},
        {"no room", "", kEnd + "Expected room ID for Pet Levwl Worker\n"},
        {"no task list", RabbitRecord().substr(0, RabbitRecord().find("// Tasklist")),
         kEnd + "Expected tasklist size\nFailed to load task list for pet\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string printed;
        EXPECT_FALSE(Read(c.record, &printed));
        // The whole output is compared, so a second message or a missing one fails the case too.
        EXPECT_EQ(printed, c.message);
    }
}

// A record without stages (or with an empty stage 0) makes a pet without an
// egg stage: the zoo it stands in loads, and the record is written back.
TEST_F(LevelWorkerAddPetTest, ARecordWithoutStagesMakesAPetWithoutThem)
{
    // The stages number is what the pet should have, not what the record says. An empty stage 0
    // makes no egg stage, so the last case has two stages in its record but one on the pet.
    const struct {
        const char* what;
        std::string record;
        int stages;
    } kCases[] = {
        {"no stages", Record("", 0, 0, 0, 5001), 0},
        {"an empty stage 0", Record(Stage({}), 1, 0, 0, 5001), 0},
        {"an empty stage 0 and a body", Record(Stage({}) + Stage(kRabbit), 2, 0, 0, 5001), 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // All three cases use id 5001, so the pet of the case before must go first.
        m_world.Engine()->ClearGameObjects();
        std::string printed;
        const SharedPtr<LevelWorkerAddPet> worker = Read(c.record, &printed);
        ASSERT_TRUE(worker) << printed;
        ASSERT_TRUE(Build(*worker));
        ASSERT_TRUE(worker->GetPet());
        EXPECT_EQ(c.stages, worker->GetPet()->GetNumStages());
        EXPECT_EQ(worker->GetPet().GetPtr(), m_world.Engine()->GetGameObject(5001).GetPtr());
        // The save follows the record's own stages, not the pet's. Written from the pet, the empty
        // stage would be lost and the count would change.
        EXPECT_EQ(Saved(*worker), c.record);
    }
}

// A pet that is gone (state 2) or eaten (state 9) makes no object, so a
// record of it whose stages could not be built does not fail its zoo; it
// is kept as it was read.
TEST_F(LevelWorkerAddPetTest, ABadRecordOfAPetThatMakesNoObjectIsKept)
{
    std::vector<std::string> twoPieces = kRabbit;
    twoPieces[1] = "cat-body";
    for (const int state : {2, 9}) {
        for (const std::string& record :
             {Record(Stage({"kn-egg1"}) + Stage(twoPieces), 2, 1, state, 5002), RabbitRecord(7, state, 5002)}) {
            SCOPED_TRACE(record);
            std::string printed;
            const SharedPtr<LevelWorkerAddPet> worker = Read(record, &printed);
            ASSERT_TRUE(worker) << printed;
            // Nothing is printed, so for these states the load leaves the part names and the
            // current stage unjudged instead of warning about them.
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(Build(*worker));
            EXPECT_FALSE(worker->GetPet());
            EXPECT_FALSE(m_world.Engine()->GetGameObject(5002));
            EXPECT_EQ(Saved(*worker), record);
        }
    }
    // A live pet's record of the same kind is still refused.
    std::string printed;
    // The same stage 7 with state 0. It shows that the leniency above comes from the state and not
    // from a missing check.
    EXPECT_FALSE(Read(RabbitRecord(7, 0, 5002), &printed));
    EXPECT_EQ(printed, "Current stage 7 is not a stage of the pet (it has 2)\n");
}

// A worker filled in code (as the egg maker does) is checked when it runs.
TEST_F(LevelWorkerAddPetTest, AWorkerWithBadStagesMakesNoPet)
{
    LevelWorkerAddPet worker;
    worker.AddStage({"kn-egg1"});
    // "rabbit-arms-1" is well formed and "rabbit" is a single piece, so the message must name the
    // second. This worker was never loaded, so AddToLevel has to do the check itself.
    worker.AddStage({"rabbit-arms-1", "rabbit"});
    std::string printed;
    // Starts as true, so that the false expected below can only come from the call.
    bool isBuilt = true;
    printed = Printed([&] { isBuilt = worker.AddToLevel(m_world.level.GetPtr(), nullptr); });
    EXPECT_FALSE(isBuilt);
    EXPECT_EQ(printed, "Bad mesh name for pet, expected species-part-number: rabbit\n");
    EXPECT_FALSE(worker.GetPet());
}

}
}

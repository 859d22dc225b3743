/*
 * Checks the task triggers one kind at a time: a trigger is made from its keyword, fed a text
 * record, and asked IsTriggered while the test changes the world around it. The fixture's Read
 * does the making and loading, and its world supplies the keeper, player record, pets and objects
 * that the triggers look at. Many tests step across a limit, with one value exactly on it and one
 * just past it, so they pin strict against inclusive comparison. Calendar triggers take their time
 * from a shared variable through a replaceable clock. The last test saves loaded triggers and
 * compares the text.
 */
#include "gameflow/tasks/TaskTrigger.h"

#include "foundation/core/Time.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The fixed calendar time the time triggers read in these tests.
Time s_now;

// Handed to a time trigger as its clock. It reads s_now at each call, so a test may assign the
// time after the clock has been installed.
Time FixedNow()
{
    return s_now;
}

// The test framework builds a new fixture for each test, so hearts, play time, carried things and
// added objects don't leak from one test to the next.
class TaskTriggerTest : public testing::Test {
protected:
    // A trigger of the keyword read from its record; null when either
    // failed. What the load printed goes to printed.
    static SharedPtr<TaskTrigger> Read(const std::string& keyword, const std::string& record,
                                       std::string* printed = nullptr)
    {
        // An unknown keyword gives null, and Read then returns before any load, leaving the
        // caller's text untouched.
        SharedPtr<TaskTrigger> trigger = CreateTaskTrigger(keyword);
        if (!trigger)
            return trigger;
        bool isRead = false;
        const std::string out =
            Printed([&] { isRead = trigger->Load(MemoryFile(FactoryText(record)).GetPtr()); });
        if (printed)
            *printed = WithoutFileLines(out);
        // A trigger whose load failed is dropped here, so one ASSERT_TRUE in the caller covers
        // both a bad keyword and a bad record.
        return isRead ? trigger : SharedPtr<TaskTrigger>();
    }

    // Replaces the keeper's whole orientation with a default one at the place given, so any
    // earlier turn is lost as well as the earlier place.
    void MoveKeeper(float x, float y, float z)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        m_world.keeper->SetOrientation(at);
    }

    TaskTestWorld m_world;
};

TEST_F(TaskTriggerTest, KeywordsAreExactAndCaseSensitive)
{
    for (const char* keyword :
         {"objective", "time", "player-moved", "player-pickup", "pickup-type", "always", "hungry", "eats", "hearts"}) {
        SCOPED_TRACE(keyword);
        const SharedPtr<TaskTrigger> trigger = CreateTaskTrigger(keyword);
        ASSERT_TRUE(trigger);
        EXPECT_STREQ(trigger->GetTypeName(), keyword);
        EXPECT_EQ(trigger->GetSetterId(), -1);
        EXPECT_FALSE(trigger->IsStarted());
    }
    // Near misses: other case, a space after or before, an underscore for the hyphen, and nothing
    // at all. The last two are words that name no trigger.
    for (const char* keyword : {"Always", "HEARTS", "eats ", " hungry", "player_moved", "", "award-lw", "message"}) {
        SCOPED_TRACE(keyword);
        EXPECT_FALSE(CreateTaskTrigger(keyword));
    }
}

TEST_F(TaskTriggerTest, HeartsHoldOnlyAboveTheirNumber)
{
    const SharedPtr<TaskTrigger> trigger = Read("hearts", "10\n");
    ASSERT_TRUE(trigger);
    const struct {
        int hearts;
        bool isTriggered;
    } kCases[] = {{0, false}, {10, false}, {11, true}, {250, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.hearts);
        // AddToHeartScore takes a difference, so each row adds what is lacking from the score so
        // far: going from 11 to 250 adds 239.
        m_world.info->AddToHeartScore(c.hearts - m_world.info->GetHearts());
        EXPECT_EQ(trigger->IsTriggered(), c.isTriggered);
    }
    // Pending hearts are not the score yet.
    m_world.info->AddToHeartScore(-m_world.info->GetHearts());
    m_world.info->AddHearts(50);
    EXPECT_FALSE(trigger->IsTriggered());
}

TEST_F(TaskTriggerTest, TimeByPlayTimeHoldsOncePlayTimeHasPassedIt)
{
    // A limit of 0 seconds fails before the first frame, since 0 is not past 0, and holds from
    // frame 1 on.
    const SharedPtr<TaskTrigger> none = Read("time", "0\n-1\n-1\n-1\n-1\n-1\n-1\n0\n");
    const SharedPtr<TaskTrigger> half = Read("time", "0.5\n-1\n-1\n-1\n-1\n-1\n-1\n0\n");
    ASSERT_TRUE(none && half);
    EXPECT_FALSE(none->IsTriggered());
    // Frames of 1/32 second: 16 of them make exactly half a second.
    for (int frame = 1; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        // 1/32 has an exact binary form, so the sum carries no rounding error: 0.5 after frame 16,
        // which is not yet past the limit, and 0.53125 after frame 17. No objects are passed to
        // Step, so the player record is updated separately afterwards.
        m_world.Step(0.03125f, {});
        m_world.info->Update();
        EXPECT_TRUE(none->IsTriggered());
        EXPECT_EQ(half->IsTriggered(), frame == 17);
    }
}

// Each field is compared on its own, and -1 leaves it out. With hour 12, 12:59 still holds and
// 13:00 does not; with day 24, 25 January fails although its month is an early one.
TEST_F(TaskTriggerTest, TimeByCalendarHoldsWhileNoFieldIsPast)
{
    // Fields after the seconds: minute, hour, day of week, day of month,
    // month, year, window.
    const struct {
        const char* fields;
        int minute, hour, day, month, year;
        bool isTriggered;
    } kCases[] = {
        {"-1\n12\n-1\n-1\n-1\n-1\n0\n", 0, 9, 3, 5, 2031, true},
        {"-1\n12\n-1\n-1\n-1\n-1\n0\n", 59, 12, 3, 5, 2031, true},
        {"-1\n12\n-1\n-1\n-1\n-1\n0\n", 0, 13, 3, 5, 2031, false},
        {"-1\n12\n-1\n-1\n-1\n-1\n0\n", 59, 23, 3, 5, 2031, false},
        {"-1\n-1\n-1\n24\n-1\n-1\n0\n", 59, 23, 24, 12, 2031, true},
        {"-1\n-1\n-1\n24\n-1\n-1\n0\n", 0, 0, 25, 1, 2031, false},
        {"30\n-1\n-1\n-1\n-1\n-1\n0\n", 30, 4, 1, 1, 2031, true},
        {"30\n-1\n-1\n-1\n-1\n-1\n0\n", 31, 4, 1, 1, 2031, false},
        {"-1\n-1\n-1\n-1\n6\n-1\n0\n", 0, 12, 30, 6, 2031, true},
        {"-1\n-1\n-1\n-1\n6\n-1\n0\n", 0, 12, 1, 7, 2031, false},
        {"-1\n-1\n-1\n-1\n-1\n2030\n0\n", 0, 12, 1, 7, 2031, false},
        {"-1\n-1\n-1\n-1\n-1\n2031\n0\n", 0, 12, 1, 7, 2031, true},
        // Day of the week and window are not compared; all fields -1 always
        // holds.
        {"-1\n-1\n0\n-1\n-1\n-1\n-7\n", 0, 12, 1, 7, 2031, true},
        {"-1\n-1\n-1\n-1\n-1\n-1\n0\n", 59, 23, 31, 12, 2037, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.fields) + " at " + std::to_string(c.hour) + ":" + std::to_string(c.minute) +
                     " on " + std::to_string(c.day) + "/" + std::to_string(c.month));
        // A negative number of seconds: the calendar decides.
        const SharedPtr<TaskTrigger> trigger = Read("time", std::string("-0.5\n") + c.fields);
        ASSERT_TRUE(trigger);
        // The cast relies on the keyword "time" making a TaskTriggerTime. The clock has to be in
        // place before IsTriggered, or the row's time would not be the one read.
        static_cast<TaskTriggerTime*>(trigger.GetPtr())->SetClock(&FixedNow);
        // MakeTime reports what it made on standard output.
        Printed([&] { s_now = MakeTime(30, c.minute, c.hour, c.day, c.month, c.year); });
        EXPECT_EQ(trigger->IsTriggered(), c.isTriggered);
    }
}

// The distance must exceed 5. From the origin, (3, 0, 4) is exactly 5 away and fails, while (3, 0,
// 4.01) is about 5.008 away and holds.
TEST_F(TaskTriggerTest, PlayerMovedHoldsBeyondFiveFromWhereTheKeeperStoodAtStart)
{
    const SharedPtr<TaskTrigger> trigger = Read("player-moved", "");
    ASSERT_TRUE(trigger);
    // Never started: measured from the origin.
    MoveKeeper(3, 0, 4);
    EXPECT_FALSE(trigger->IsTriggered());
    MoveKeeper(3, 0, 4.01f);
    EXPECT_TRUE(trigger->IsTriggered());
    MoveKeeper(10, 2, 0);
    trigger->Start();
    EXPECT_TRUE(trigger->IsStarted());
    // The keeper is over 10 from the origin here, so a false answer shows that Start moved the
    // measuring point to (10, 2, 0).
    EXPECT_FALSE(trigger->IsTriggered());
    // The offset from the start is (4, 0, 3), again exactly 5.
    MoveKeeper(14, 2, 3);
    EXPECT_FALSE(trigger->IsTriggered());
    MoveKeeper(10, 2, -5.01f);
    EXPECT_TRUE(trigger->IsTriggered());
    // With the keeper gone there is nothing to measure, and the trigger answers false although it
    // held a moment before.
    m_world.Engine()->EraseGameObject(PetPlayer::kPlayerId);
    EXPECT_FALSE(trigger->IsTriggered());
}

TEST_F(TaskTriggerTest, PickupTriggersLookAtWhatTheKeeperCarries)
{
    // The record's number picks the sense: 1 holds while something is carried, 0 while nothing is.
    const SharedPtr<TaskTrigger> carrying = Read("player-pickup", "1\n");
    const SharedPtr<TaskTrigger> emptyHanded = Read("player-pickup", "0\n");
    const SharedPtr<TaskTrigger> fruit = Read("pickup-type", "pet-food\n");
    // The type name is matched with its case, so this trigger loads but holds in no row.
    const SharedPtr<TaskTrigger> capital = Read("pickup-type", "Pet-food\n");
    ASSERT_TRUE(carrying && emptyHanded && fruit && capital);
    PetFood* held = m_world.AddFruit(6000);
    const struct {
        const char* what;
        bool isCarried;
        bool isCarrying, isEmptyHanded, isFruit;
    } kCases[] = {
        {"nothing carried", false, false, true, false},
        {"the fruit carried", true, true, false, true},
        {"the fruit dropped", false, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_world.keeper->SetCarried(c.isCarried ? held : nullptr);
        EXPECT_EQ(carrying->IsTriggered(), c.isCarrying);
        EXPECT_EQ(emptyHanded->IsTriggered(), c.isEmptyHanded);
        EXPECT_EQ(fruit->IsTriggered(), c.isFruit);
        EXPECT_FALSE(capital->IsTriggered());
    }
    // Start changes nothing for them.
    fruit->Start();
    // Differs from the default Start, which sets the flag, as the "always" trigger shows.
    EXPECT_FALSE(fruit->IsStarted());
}

// Hungry needs more than 10 since the last meal, so 10 fails and 10.01 holds. Eats needs exactly
// 0, so 0.001 already fails.
TEST_F(TaskTriggerTest, HungryAndEatsWatchTheSettersLastMeal)
{
    const SharedPtr<TaskTrigger> hungry = Read("hungry", "");
    const SharedPtr<TaskTrigger> eats = Read("eats", "");
    ASSERT_TRUE(hungry && eats);
    Pet* pet = m_world.AddPet(5000);
    // Without a setter, and with a setter that is no pet, neither holds.
    EXPECT_FALSE(hungry->IsTriggered());
    EXPECT_FALSE(eats->IsTriggered());
    hungry->SetSetterId(PetPlayer::kPlayerId);
    eats->SetSetterId(PetPlayer::kPlayerId);
    EXPECT_FALSE(eats->IsTriggered());
    hungry->SetSetterId(5000);
    eats->SetSetterId(5000);
    EXPECT_EQ(hungry->GetSetterPet().GetPtr(), pet);
    const struct {
        float sinceMeal;
        bool isHungry;
        bool isEating;
    } kCases[] = {{0, false, true}, {0.001f, false, false}, {10, false, false}, {10.01f, true, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sinceMeal);
        // Set again for each row because asking eats has a side effect: when it holds, it empties
        // what the pet wants. When it doesn't hold, the wish must survive.
        pet->SetWanted("fruit2.comp");
        pet->GetStats()->timeSinceLastMeal = c.sinceMeal;
        EXPECT_EQ(hungry->IsTriggered(), c.isHungry);
        EXPECT_EQ(eats->IsTriggered(), c.isEating);
        EXPECT_EQ(pet->GetWanted(), c.isEating ? "" : "fruit2.comp");
    }
    m_world.Engine()->EraseGameObject(5000);
    EXPECT_FALSE(eats->IsTriggered());
    // The setter is looked up by its id, so erasing the pet makes the lookup give null.
    EXPECT_FALSE(hungry->GetSetterPet());
}

TEST_F(TaskTriggerTest, ObjectivePairsNamingMinusOneBecomeTheSetter)
{
    const SharedPtr<TaskTrigger> trigger = Read("objective", "and\n3\n-1\n46\n7\n0\n-1\n46\n");
    ASSERT_TRUE(trigger);
    trigger->SetSetterId(5000);
    const auto* objective = static_cast<TaskTriggerObjective*>(trigger.GetPtr());
    // Both -1 entries are replaced, the repeated pair is kept, and the pair naming object 7 is
    // left alone.
    EXPECT_EQ(objective->GetObjective().GetPairs(), (std::vector<std::pair<int, int>>{{5000, 46}, {7, 0}, {5000, 46}}));
    // It keeps no setter of its own.
    EXPECT_EQ(trigger->GetSetterId(), -1);
    Pet* pet = m_world.AddPet(5000);
    // A pet with id 5000 now exists, yet none is found, because the id went into the pairs and the
    // trigger's own setter id is still -1.
    EXPECT_FALSE(trigger->GetSetterPet());
    // Object 7 is missing: the objective fails.
    pet->SetState(46);
    EXPECT_FALSE(trigger->IsTriggered());
    // The new object satisfies the pair (7, 0), which completes the "and" while the pet is in
    // state 46.
    m_world.Add(new TestGameObject(7));
    EXPECT_TRUE(trigger->IsTriggered());
    // One pair failing is enough to break the "and".
    pet->SetState(0);
    EXPECT_FALSE(trigger->IsTriggered());
}

TEST_F(TaskTriggerTest, AlwaysAlwaysHoldsAndDefaultStartSetsTheFlag)
{
    const SharedPtr<TaskTrigger> trigger = Read("always", "");
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->IsTriggered());
    trigger->Start();
    EXPECT_TRUE(trigger->IsStarted());
}

// Records here must be spelled just as Save writes them, with its comment lines and six decimals:
// "0.5" would load but not compare equal. The time record also shows that the day of the week and
// the window are kept though they are not compared.
TEST_F(TaskTriggerTest, SavingAndLoadingGivesTheSameRecord)
{
    const struct {
        const char* keyword;
        const char* record;
    } kCases[] = {
        {"objective", "// Objective: operator\nand\n// Objective: no of pairs, then (game id, state) pairs\n"
                      "2\n5000\n46\n-1\n2\n"},
        {"time", "-1.000000\n-1\n12\n3\n24\n6\n2031\n15\n"},
        {"time", "0.500000\n-1\n-1\n-1\n-1\n-1\n-1\n0\n"},
        {"player-moved", ""},
        {"player-pickup", "0\n"},
        {"pickup-type", "pencil\n"},
        {"always", ""},
        {"hungry", ""},
        {"eats", ""},
        {"hearts", "// Num hearts\n10\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.keyword);
        // No setter is given before saving, so the objective's -1 is still -1 when written back.
        const SharedPtr<TaskTrigger> trigger = Read(c.keyword, c.record);
        ASSERT_TRUE(trigger);
        const SharedPtr<File> out = MemoryOutput();
        ASSERT_TRUE(trigger->Save(out.GetPtr()));
        EXPECT_EQ(MemoryText(out), FactoryText(c.record));
    }
}

}
}

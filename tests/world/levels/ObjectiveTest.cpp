/*
 * Checks how an objective decides whether it is met, and how it is read and written. An objective
 * is an operator, "and" or "or", over pairs of a game object id and the state that object must be
 * in. The fixture registers objects 5 and 6 with the engine, the tests set their states through
 * kept pointers, and IsMet looks the ids up in that registry. Records go through Loaded, which
 * expects success, or straight to Load where a refusal is wanted.
 */
#include "world/levels/Objective.h"

#include "engine/core/SingleEngine.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// A fresh engine whose registry holds objects 5 and 6.
class ObjectiveTest : public testing::Test {
protected:
    ObjectiveTest()
    {
        m_five = Add(5);
        m_six = Add(6);
    }

    // The shared pointer handed to the engine owns the object; the raw pointer returned only lets
    // a test change the state later, and is good as long as the engine keeps the object.
    TestGameObject* Add(int id)
    {
        TestGameObject* object = new TestGameObject(id);
        m_files.Engine()->AddGameObject(1, 0, SharedPtr<GameObject>(object));
        return object;
    }

    // An objective loaded from the record text (after the file's header).
    Objective Loaded(const std::string& record)
    {
        Objective objective;
        SharedPtr<File> file = MemoryFile(FactoryText(record));
        // Starts false, so the expectation below passes only if Load really ran and answered true.
        bool loaded = false;
        Printed([&] { loaded = objective.Load(file.GetPtr()); });
        EXPECT_TRUE(loaded) << record;
        return objective;
    }

    LevelFiles m_files;
    TestGameObject* m_five = nullptr;
    TestGameObject* m_six = nullptr;
};

TEST_F(ObjectiveTest, AndAndOrTablesOverTwoPairs)
{
    struct Case {
        const char* op;
        int stateOfFive;
        int stateOfSix;
        bool met;
    };
    const Case cases[] = {
        {"and", 2, 3, true}, {"and", 1, 3, false}, {"and", 2, 4, false}, {"and", 0, 0, false},
        {"or", 2, 3, true},  {"or", 2, 0, true},   {"or", 0, 3, true},   {"or", 0, 0, false},
    };
    for (const Case& c : cases) {
        // For "and" the record reads: two pairs, object 5 in state 2 and object 6 in state 3.
        // States 2 and 4 therefore meet one pair only, which is enough for "or" but not for "and".
        Objective objective = Loaded(std::string(c.op) + "\n2\n5\n2\n6\n3\n");
        m_five->SetState(c.stateOfFive);
        m_six->SetState(c.stateOfSix);
        EXPECT_EQ(objective.IsMet(true), c.met) << c.op << " " << c.stateOfFive << " " << c.stateOfSix;
        // Both objects exist, so the fail-if-missing flag must make no difference.
        EXPECT_EQ(objective.IsMet(false), c.met) << c.op << " " << c.stateOfFive << " " << c.stateOfSix;
    }
}

TEST_F(ObjectiveTest, AMissingObjectFailsOnlyWhenAskedTo)
{
    struct Case {
        const char* record;
        bool failIfMissing;
        bool met;
    };
    // Object 9 is not in the registry; object 5 is in state 2.
    const Case cases[] = {
        {"and\n1\n9\n1\n", true, false}, {"and\n1\n9\n1\n", false, true},
        {"or\n1\n9\n1\n", true, false},  {"or\n1\n9\n1\n", false, false},
        {"and\n2\n9\n1\n5\n2\n", false, true}, {"or\n2\n9\n1\n5\n2\n", false, true},
        {"or\n2\n9\n1\n5\n2\n", true, false},
    };
    // With the flag set, a missing object 9 fails even an "or" whose other pair, 5 in state 2,
    // holds. Without it the missing pair is passed over: "and" over nothing else is met, "or" over
    // nothing else is not.
    m_five->SetState(2);
    for (const Case& c : cases)
        EXPECT_EQ(Loaded(c.record).IsMet(c.failIfMissing), c.met) << c.record << " " << c.failIfMissing;
}

TEST_F(ObjectiveTest, NoPairsIsMet)
{
    // A count below 0 is read as no pairs, and an "or" without pairs is met too, unlike an "or"
    // whose only pair names a missing object.
    for (const char* record : {"and\n0\n", "or\n0\n", "or\n-3\n"}) {
        Objective objective = Loaded(record);
        EXPECT_TRUE(objective.GetPairs().empty());
        EXPECT_TRUE(objective.IsMet(true)) << record;
    }
}

TEST_F(ObjectiveTest, BadRecordsAreReportedAndFail)
{
    struct Case {
        const char* record;
        const char* message;
    };
    // Apart from the unknown operator, each record stops one value earlier than Load needs. The
    // last one has a whole first pair and then id 6 without its state.
    const Case cases[] = {
        {"nand\n1\n5\n2\n", "Expected operator, e.g. \"and\"."},
        {"", "Expected operator, e.g. \"and\"."},
        {"and\n", "Expected number of objective pairs."},
        {"or\n1\n", "Expected game object ID in objective."},
        {"and\n2\n5\n2\n6\n", "Expected state ID in objective."},
    };
    for (const Case& c : cases) {
        Objective objective;
        SharedPtr<File> file = MemoryFile(FactoryText(c.record));
        bool loaded = true;
        const std::string out = Printed([&] { loaded = objective.Load(file.GetPtr()); });
        EXPECT_FALSE(loaded) << c.record;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.record << " printed: " << out;
    }
}

TEST_F(ObjectiveTest, SaveFailsWhenTheFileTakesNoWrites)
{
    // A plain file never opened answers false to every write.
    const char* const kRecords[] = {"and\n0\n", "or\n2\n5\n2\n6\n3\n"};
    for (const char* record : kRecords) {
        SCOPED_TRACE(record);
        Objective objective = Loaded(record);
        File unopened(true, File::kImplPlain);
        EXPECT_FALSE(objective.Save(&unopened));
    }
}

TEST_F(ObjectiveTest, SavesWhatLoadReadsAndReplacesIds)
{
    Objective objective = Loaded("or\n2\n5\n2\n6\n3\n");
    // Only the id changes: the pair (6, 3) becomes (8, 3), and (5, 2) stays as it was.
    objective.ReplaceId(6, 8);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(objective.Save(out.GetPtr()));
    const std::string text = MemoryText(out);
    EXPECT_NE(text.find("// Objective: operator\nor\n// Objective: no of pairs, then (game id, state) pairs\n2\n5\n2\n8\n3\n"),
              std::string::npos)
        << text;

    // The text is cut at the first comment of the record because Loaded puts a file header in
    // front of what it is given.
    Objective again = Loaded(text.substr(text.find("// Objective: operator")));
    ASSERT_EQ(again.GetPairs().size(), 2u);
    EXPECT_EQ(again.GetPairs()[1], std::make_pair(8, 3));
    EXPECT_EQ(again.GetOperator(), Objective::kOr);
}

}
}

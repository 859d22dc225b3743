/*
 * Feeds character lists to the manager and checks what it stores, hands out, prints and refuses. A
 * list gives the meshes with their animation flags first and the characters after them, since a
 * character refers to its mesh by name. LoadList puts the version header in front of a list text
 * and keeps the printed messages in m_output; tests that need another file name call the manager
 * or the engine directly. The manager is one shared object whose tables are emptied at the start
 * of a load, so a test can load several lists in a row.
 */
#include "scene/characters/SingleCharacterManager.h"

#include "engine/core/LoadStep.h"
#include "scene/characters/CharacterMd2Chicken.h"
#include "scene/characters/CharacterMd2Regular.h"
#include "tests/scene/characters/CharacterTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Puts the three-frame mesh m.md2 on disk before a test body runs, because the lists below refer
// to it by that name.
class SingleCharacterManagerTest : public CharacterTest {
protected:
    SingleCharacterManagerTest() { WriteMesh("m.md2", FrameRun("stand", 3)); }

    // The printed messages appear in this order, each on a line of its own.
    void ExpectMessagesInOrder(const std::vector<std::string>& messages) const
    {
        size_t at = 0;
        for (const std::string& message : messages) {
            // The leading line break keeps a message from matching at the very start of the
            // output: it has to follow another line, such as the one with the file name and line
            // number.
            const size_t found = m_output.find("\n" + message + "\n", at);
            ASSERT_NE(found, std::string::npos) << "missing \"" << message << "\" in\n" << m_output;
            // Searching goes on at the closing line break, so that it can also open the next
            // message. A 19-letter message found at 25 gives 45, the index of that break.
            at = found + message.size() + 1;
        }
    }
};

// One mesh without extra info. The text stops before the character count, which each list built on
// it has to add.
const char* const kMesh = "1\nm.md2\n0\n";

TEST_F(SingleCharacterManagerTest, EmptyListsLoadAndLeaveEveryTableEmpty)
{
    for (const char* list : {"0\n0\n", "-1\n-3\n", "0\n0\n// no characters\n"}) {
        SCOPED_TRACE(list);
        // Loading a pet first in each round shows that an empty list removes old entries. Negative
        // counts work like 0, and a comment line at the end is skipped.
        ASSERT_TRUE(LoadList(std::string(kMesh) + "1\npet\nmd2\nm.md2\n0\n")) << m_output;
        ASSERT_EQ(Manager()->GetNumCharacters(), 1);
        EXPECT_TRUE(LoadList(list)) << m_output;
        EXPECT_EQ(m_output, "");
        EXPECT_EQ(Manager()->GetNumCharacters(), 0);
        EXPECT_TRUE(Manager()->GetCharacterIds().empty());
        EXPECT_FALSE(Manager()->GetCharacter("pet"));
        EXPECT_FALSE(Manager()->GetMesh("m.md2"));
    }
}

TEST_F(SingleCharacterManagerTest, KeepsIdsInFileOrderAndHandsOutIndependentCopies)
{
    WriteMesh("n.md2", FrameRun("stand", 5));
    ASSERT_TRUE(LoadList("2\nm.md2\n0\nn.md2\n0\n3\nzeta\nmd2\nn.md2\n0\nalpha\nmd2blinkeyes\nm.md2\n0\n"
                         "mid\nmd2\nm.md2\n0\n"))
        << m_output;
    // Sorted ids would read alpha, mid, zeta, so this can only be the order of the file.
    EXPECT_EQ(Manager()->GetCharacterIds(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(Manager()->GetNumCharacters(), 3);
    EXPECT_FALSE(Manager()->GetCharacter("beta"));
    // Characters and meshes are looked up separately, so a character's id finds no mesh.
    EXPECT_FALSE(Manager()->GetMesh("zeta"));

    SharedPtr<Character> a = Manager()->GetCharacter("zeta");
    SharedPtr<Character> b = Manager()->GetCharacter("zeta");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.GetPtr(), b.GetPtr());
    EXPECT_EQ(a->GetName(), "zeta");
    EXPECT_EQ(a->GetCurrentAnimName(), "<never set?>");
    auto* first = dynamic_cast<CharacterMd2*>(a.GetPtr());
    auto* second = dynamic_cast<CharacterMd2*>(b.GetPtr());
    EXPECT_EQ(first->GetModel(), Manager()->GetMesh("n.md2").GetPtr());
    // Moves the engine clock for both copies but updates only a. It reaches frame 2 of its five
    // while b stays at 0, so the playing state belongs to the copy and not to the shared model.
    Step(*a, 2);
    EXPECT_EQ(first->GetCurrentFrame(), 2);
    EXPECT_EQ(second->GetCurrentFrame(), 0);
    EXPECT_NE(dynamic_cast<CharacterMd2Chicken*>(Manager()->GetCharacter("alpha").GetPtr()), nullptr);
    EXPECT_NE(dynamic_cast<CharacterMd2Regular*>(Manager()->GetCharacter("mid").GetPtr()), nullptr);
}

TEST_F(SingleCharacterManagerTest, NonUniqueIdIsRefusedAndTheFirstStays)
{
    EXPECT_FALSE(LoadList(std::string(kMesh) + "3\npet\nmd2\nm.md2\n0\npet\nmd2\nm.md2\n0\nlater\nmd2\nm.md2\n0\n"));
    EXPECT_NE(m_output.find("charlist.txt, Line 12: \nNon-unique character ID pet\n"), std::string::npos) << m_output;
    EXPECT_EQ(Manager()->GetCharacterIds(), std::vector<std::string>{"pet"});
    EXPECT_TRUE(Manager()->GetCharacter("pet"));
    EXPECT_FALSE(Manager()->GetCharacter("later"));
}

TEST_F(SingleCharacterManagerTest, EveryBrokenListIsReportedAndFails)
{
    const std::string pet = std::string(kMesh) + "1\npet\n";
    const struct {
        // A count larger than what follows fails at the first absent entry: two repeat flags with
        // only "stand" given report a missing name. Where two messages are listed, the inner step
        // reports first and the step that called it second.
        std::string list;
        std::vector<std::string> messages;
    } kCases[] = {
        {"", {"Expected number of MD2 meshes.", "Failed to load character meshes."}},
        {"1\n", {"Expected MD2 mesh filename.", "Failed to load character meshes."}},
        {"1\nnone.md2\n0\n0\n", {"Failed to load MD2 mesh.", "Failed to load character meshes."}},
        {"1\nm.md2\n", {"Expected extra info flag.", "Failed to load character meshes."}},
        {"1\nm.md2\n1\n", {"Expected number of repeat flags.", "Failed to load character meshes."}},
        {"1\nm.md2\n1\n2\nstand\n", {"Expected animation name for repeat flag.", "Failed to load character meshes."}},
        {"1\nm.md2\n1\n0\n", {"Expected number of freeze flags.", "Failed to load character meshes."}},
        {"1\nm.md2\n1\n0\n1\n", {"Expected animation name for freeze flag.", "Failed to load character meshes."}},
        {kMesh, {"Expected number of characters."}},
        {std::string(kMesh) + "1\n", {"Expected character ID."}},
        {pet, {"Expected character type."}},
        {pet + "md3\n", {"Bad character type."}},
        {pet + "md2\n", {"Expected MD2 mesh name.", "Failed to load character pet"}},
        {pet + "md2\nother.md2\n0\n", {"Bad mesh name for MD2 character.", "Failed to load character pet"}},
        {pet + "md2\nm.md2\n", {"Expected number of skins.", "Failed to load character pet"}},
        {pet + "md2blinkeyes\nm.md2\n1\nnone.bmp\n0\n", {"Failed to load skin.", "Failed to load character pet"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.list);
        EXPECT_FALSE(LoadList(c.list));
        ExpectMessagesInOrder(c.messages);
        // Every message comes after the file name and line.
        EXPECT_EQ(m_output.rfind("charlist.txt, Line ", 0), 0u) << m_output;
        // This also holds where the mesh loaded well and only the character failed, so a character
        // that could not be read is not left half stored.
        EXPECT_EQ(Manager()->GetNumCharacters(), 0);
    }
}

TEST_F(SingleCharacterManagerTest, MissingListIsReported)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Manager()->Load("missing.txt"));
    m_output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_output, "missing.txt, Line 0: \nCouldn't open character list file.\n");
}

TEST_F(SingleCharacterManagerTest, ExtraInfoReplacesTheBuiltInFlags)
{
    // Twenty animations "a" to "t" of one frame each.
    std::vector<std::string> frames;
    // Twenty animations are needed because the built-in freeze flags reach up to index 19, here
    // "t". The digits are the frame number within the run and not part of the animation's name.
    for (char c = 'a'; c <= 't'; ++c)
        frames.push_back(std::string(1, c) + "01");
    WriteMesh("twenty.md2", frames);
    const struct {
        const char* extraInfo;
        std::vector<int> repeating, frozen;
    } kCases[] = {
        {"0\n", {}, {17, 18, 19}},
        {"2\n", {}, {17, 18, 19}},
        {"1\n0\n0\n", {}, {}},
        // A name the model lacks flags animation 0.
        {"1\n2\nb\nzzz\n1\nc\n", {0, 1}, {2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.extraInfo);
        // Each round loads the mesh again, so the flags of the case before cannot linger. An extra
        // info value of 2 counts as none and keeps the built-in flags, while 1 with two zero
        // counts clears them. In the last case "b" is 1, "zzz" falls to 0 and "c" is 2.
        ASSERT_TRUE(LoadList(std::string("1\ntwenty.md2\n") + c.extraInfo + "0\n")) << m_output;
        SharedPtr<Md2Model> model = Manager()->GetMesh("twenty.md2");
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GetNumAnimations(), 20);
        std::vector<int> repeating, frozen;
        for (int i = 0; i < 20; ++i) {
            if (model->IsRepeating(i))
                repeating.push_back(i);
            if (model->IsFrozen(i))
                frozen.push_back(i);
        }
        EXPECT_EQ(repeating, c.repeating);
        EXPECT_EQ(frozen, c.frozen);
    }
}

TEST_F(SingleCharacterManagerTest, CreatesTheTwoTypesOnly)
{
    EXPECT_NE(dynamic_cast<CharacterMd2Regular*>(SingleCharacterManager::CreateCharacter("md2").GetPtr()), nullptr);
    EXPECT_NE(dynamic_cast<CharacterMd2Chicken*>(SingleCharacterManager::CreateCharacter("md2blinkeyes").GetPtr()),
              nullptr);
    // The type has to match exactly: other case, a trailing space or only part of a name gives a
    // null pointer.
    for (const char* type : {"MD2", "md2 ", "", "md2blink"})
        EXPECT_FALSE(SingleCharacterManager::CreateCharacter(type)) << type;
}

TEST_F(SingleCharacterManagerTest, CopiesOutliveALaterLoadOfTheList)
{
    ASSERT_TRUE(LoadList(std::string(kMesh) + "1\npet\nmd2\nm.md2\n0\n")) << m_output;
    SharedPtr<Character> pet = Manager()->GetCharacter("pet");
    // Drops the manager's own character and mesh. The copy has to keep the model alive by itself,
    // which reading its frame count and stepping it then put to use.
    ASSERT_TRUE(LoadList("0\n0\n"));
    ASSERT_FALSE(Manager()->GetMesh("m.md2"));
    auto* md2 = dynamic_cast<CharacterMd2*>(pet.GetPtr());
    ASSERT_NE(md2->GetModel(), nullptr);
    EXPECT_EQ(md2->GetModel()->GetNumFrames(), 3);
    Step(*pet);
    EXPECT_EQ(md2->GetCurrentFrame(), 1);
}

TEST_F(SingleCharacterManagerTest, StartUpLoadingReadsTheListIntoTheManager)
{
    m_files.Write("pets.txt", "// File version\n11\n\n" + std::string(kMesh) + "1\npet\nmd2\nm.md2\n0\n");
    // Stops the test here if the hook for loading characters was not set, before the engine is
    // asked to load.
    ASSERT_NE(GetLoadStepHooks().loadCharacters, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_engine->LoadCharacters("pets.txt"));
    // The output compared below covers both loads, so it also shows that the successful one
    // printed nothing.
    EXPECT_FALSE(m_engine->LoadCharacters("missing.txt"));
    m_output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_output, "missing.txt, Line 0: \nCouldn't open character list file.\n");
    // The failed load emptied the tables first.
    EXPECT_EQ(Manager()->GetNumCharacters(), 0);
    // Loading after a failure fills the tables again, with pet present once and no complaint about
    // a repeated id.
    EXPECT_TRUE(m_engine->LoadCharacters("pets.txt"));
    EXPECT_EQ(Manager()->GetCharacterIds(), std::vector<std::string>{"pet"});
}

}
}

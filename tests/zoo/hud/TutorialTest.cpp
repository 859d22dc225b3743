#include "zoo/hud/Tutorial.h"

#include "foundation/files/File.h"
#include "engine/core/GameState.h"
#include "engine/core/LoadStep.h"
#include "scene/text/TextWriter.h"
#include "gui/elements/GuiElement.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/zoo/hud/PrintedText.h"
#include "tests/zoo/hud/ZooGuiTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Lines = std::vector<std::string>;

// The box with the test files of ZooGuiTestFiles.h (the block font, whose
// letters are 0.26 units wide and whose space is 0 wide; the close button
// "OK" at row 13.5, column 18.5) in a 640 by 480 window, the default
// edges (rows 11 to 15, columns 4 to 21), and player 0's zoo record.
class TutorialTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        WriteZooGuiFiles(m_files);
        ASSERT_TRUE(LoadZooGui());
        m_engine->GetGameState()->AddPlayer(m_player = new PetPlayerInfo(0, "ann", false, false));
    }
    void TearDown() override
    {
        ReleaseZooGui();
        GuiTest::TearDown();
    }
    static Tutorial* Box() { return Singleton<Tutorial>::Instance(); }
    // One frame: the clock moves on by dt and the box updates.
    void Frame(float dt)
    {
        Step(dt);
        Box()->Update();
    }
    void Frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // A click (press and release) with the mouse where it is.
    static void Click()
    {
        Box()->OnMouseButton(true);
        Box()->OnMouseButton(false);
    }
    Lines Page() const
    {
        const Tutorial* box = Box();
        const int page = box->GetPageIndex();
        return page < static_cast<int>(box->GetPages().size()) ? box->GetPages()[page] : Lines{};
    }

    PetPlayerInfo* m_player = nullptr;
};

TEST_F(TutorialTest, LinesAreWrappedToTheWidthOfTheBoxLessItsMargins)
{
    // The default box wraps at (21 - 4 - 1.5) x 0.25 = 3.875 units: 14
    // letters (3.64) fit, 15 (3.90) do not. A box reaching column 25 wraps
    // at 4.875.
    const struct {
        const char* right;
        Lines lines;
    } kCases[] = {
        {"21", {"AAAAAAA BBBBBBB", "AAAAAAA", "BBBBBBBB", "CC"}},
        {"25", {"AAAAAAA BBBBBBB", "AAAAAAA BBBBBBBB", "CC"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.right);
        m_engine->SetConfigValue("tutorial-right", c.right);
        // The edges are read when a box is made.
        Singleton<Tutorial>::Destroy();
        Box()->Show("AAAAAAA BBBBBBB$AAAAAAA BBBBBBBB$CC");
        EXPECT_EQ(Page(), c.lines);
        EXPECT_TRUE(Box()->IsVisible());
    }
}

TEST_F(TutorialTest, ThePageTypesItselfInOneCharacterPerStepAndNeverTwoInAFrame)
{
    // A character is due every 0.02 s: at 64 frames a second one is added
    // in most frames and none in some; at 32 frames a second, when 1.5 are
    // due each frame, still one a frame.
    const struct {
        float dt;
        std::vector<int> revealed;
    } kCases[] = {
        {1.0f / 64, {0, 1, 2, 3, 3, 4, 5, 6, 7, 7}},
        {1.0f / 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dt);
        Box()->Reset();
        Box()->Show("ABCDEFGHIJKLMNO");
        std::vector<int> revealed;
        for (size_t i = 0; i < c.revealed.size(); ++i) {
            Frame(c.dt);
            revealed.push_back(Box()->GetRevealed());
        }
        EXPECT_EQ(revealed, c.revealed);
    }
}

TEST_F(TutorialTest, ClicksShowTheRestOfThePageThenTurnItAndCloseTheBoxAfterTheLast)
{
    Box()->Show("ABCDEFGHIJKLMNO@AB");
    // The mouse is away from the close button: a release anywhere counts.
    Frames(9, 1.0f / 32);
    Click();
    EXPECT_EQ(Box()->GetRevealed(), 9) << "the first ten steps are not skipped";
    EXPECT_EQ(Box()->GetPageIndex(), 0);
    Frame(1.0f / 32);
    // A press alone does nothing.
    Box()->OnMouseButton(true);
    EXPECT_EQ(Box()->GetRevealed(), 10);
    Box()->OnMouseButton(false);
    EXPECT_EQ(Box()->GetRevealed(), 15) << "the whole page at once";
    EXPECT_EQ(Box()->GetPageIndex(), 0);
    Click();
    EXPECT_EQ(Box()->GetPageIndex(), 1);
    EXPECT_EQ(Box()->GetRevealed(), 0);
    EXPECT_FLOAT_EQ(Box()->GetTime(), 0);
    EXPECT_EQ(Page(), Lines{"AB"});
    // The short last page is shown whole long before ten steps, but turns
    // only after them (at least ten frames and 0.2 s).
    Frames(9, 1.0f / 32);
    Click();
    EXPECT_TRUE(Box()->IsVisible());
    Frame(1.0f / 32);
    Click();
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_TRUE(Box()->GetPages().empty());
    // A closed box ignores the button.
    Click();
    EXPECT_FALSE(Box()->IsVisible());
}

TEST_F(TutorialTest, AStarEndingAPageIsHiddenAndTurnsItAfterMoreThanFiveSeconds)
{
    Box()->Show("ABC*");
    EXPECT_EQ(Page(), Lines{"ABC"});
    EXPECT_TRUE(Box()->IsAutoAdvance());
    // 160 frames of 1/32 s make exactly 5 s.
    Frames(160, 1.0f / 32);
    EXPECT_TRUE(Box()->IsVisible());
    Frame(1.0f / 32);
    EXPECT_FALSE(Box()->IsVisible());

    // Without the star the page waits for the player.
    Box()->Show("ABC");
    EXPECT_FALSE(Box()->IsAutoAdvance());
    Frames(200, 1.0f / 32);
    EXPECT_TRUE(Box()->IsVisible());
}

TEST_F(TutorialTest, APageWithoutTextHasNoStarAndTurnsAsAnyPage)
{
    Box()->Show("A*@@B");
    ASSERT_EQ(Box()->GetPages().size(), 3u);
    EXPECT_TRUE(Box()->GetPages()[1].empty());
    Frames(161, 1.0f / 32);
    EXPECT_EQ(Box()->GetPageIndex(), 1);
    EXPECT_FALSE(Box()->IsAutoAdvance());
    Frames(200, 1.0f / 32);
    EXPECT_EQ(Box()->GetPageIndex(), 1);
    Click();
    EXPECT_EQ(Box()->GetPageIndex(), 2);
}

TEST_F(TutorialTest, MessagesShownWhileOneShowsWaitInOrder)
{
    Box()->Show("AB");
    Box()->Show("CD");
    Box()->Show("EF");
    EXPECT_EQ(Box()->GetShowingText(), "AB");
    EXPECT_EQ(Box()->GetQueue(), (std::deque<std::string>{"CD", "EF"}));
    for (const char* next : {"CD", "EF"}) {
        Frames(10, 1.0f / 32);
        Box()->NextPage();
        EXPECT_EQ(Box()->GetShowingText(), next);
        EXPECT_EQ(Page(), Lines{next});
        EXPECT_TRUE(Box()->IsVisible());
        EXPECT_EQ(Box()->GetRevealed(), 0);
    }
    EXPECT_TRUE(Box()->GetQueue().empty());
    Frames(10, 1.0f / 32);
    Box()->NextPage();
    EXPECT_FALSE(Box()->IsVisible());
}

// The box kept every message it ever took, growing for the whole game.
TEST_F(TutorialTest, AGameLongRunOfMessagesKeepsOnlyTheLatest)
{
    for (int i = 0; i < 1000; ++i) {
        Box()->Show("hint " + std::to_string(i));
        Box()->Clear();
    }
    const Lines& kept = Box()->GetShownTexts();
    ASSERT_EQ(kept.size(), 32u);
    EXPECT_EQ(kept.front(), "hint 968");
    EXPECT_EQ(kept.back(), "hint 999");
}

TEST_F(TutorialTest, HeldTheBoxKeepsItsMessageButStillTurnsAndCloses)
{
    Box()->Show("AB");
    Box()->StartHold();
    Box()->Show("CD");
    Box()->Clear();
    EXPECT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Box()->GetShowingText(), "AB");
    EXPECT_TRUE(Box()->GetQueue().empty());
    Frames(10, 1.0f / 32);
    EXPECT_TRUE(Box()->PressClose());
    EXPECT_FALSE(Box()->IsVisible());
    Box()->EndHold();
    Box()->Show("CD");
    EXPECT_EQ(Box()->GetShowingText(), "CD");

    // Clear, not held: nothing is left to show.
    Box()->Show("EF");
    Box()->Clear();
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_TRUE(Box()->GetPages().empty());
    EXPECT_TRUE(Box()->GetQueue().empty());
    EXPECT_FLOAT_EQ(Box()->GetTime(), 10);
}

// A message that waited when the hold began is dropped with the last page,
// as Show drops messages while held; the box then closes at once rather
// than stand empty until a further click.
TEST_F(TutorialTest, HeldAWaitingMessageIsDroppedAndTheBoxCloses)
{
    Box()->Show("AB");
    Box()->Show("CD");
    Box()->StartHold();
    Frames(10, 1.0f / 32);
    Box()->NextPage();
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_TRUE(Box()->GetPages().empty());
    EXPECT_TRUE(Box()->GetQueue().empty());
}

TEST_F(TutorialTest, AHintIsShownOncePerPlayerAlsoInALaterRun)
{
    EXPECT_TRUE(Tutorial::ShowOnce("AB", kHintNearEgg));
    EXPECT_FALSE(Tutorial::ShowOnce("AB", kHintNearEgg));
    EXPECT_EQ(Box()->GetShownTexts(), Lines{"AB"});
    EXPECT_TRUE(m_player->GetTutorialFlag(kHintNearEgg));
    // Held, the text is dropped but the flag is set all the same.
    Box()->StartHold();
    EXPECT_TRUE(Tutorial::ShowOnce("CD", kHintNearPet));
    Box()->EndHold();
    EXPECT_EQ(Box()->GetShownTexts(), Lines{"AB"});

    // The progress file keeps the flags: the next run reads them back.
    File out(true, File::kImplPlain);
    ASSERT_TRUE(out.OpenWrite(m_player->GetProgressFileName(), PetPlayerInfo::kProgressVersion, false, false));
    ASSERT_TRUE(m_player->Save(&out));
    ASSERT_TRUE(out.Close());
    GameState* players = m_engine->GetGameState();
    players->ClearPlayers();
    PetPlayerInfo* later = new PetPlayerInfo(0, "ann", false, false);
    players->AddPlayer(later);
    ASSERT_TRUE(later->LoadProgress());
    Box()->Reset();
    EXPECT_FALSE(Tutorial::ShowOnce("AB", kHintNearEgg));
    EXPECT_FALSE(Tutorial::ShowOnce("CD", kHintNearPet));
    EXPECT_TRUE(Tutorial::ShowOnce("EF", kHintNearBlock));
    EXPECT_EQ(Box()->GetShownTexts(), Lines{"EF"});

    // Another player's flags are their own; without a zoo record there is
    // nowhere to keep a flag, and nothing is shown.
    players->AddPlayer(new PetPlayerInfo(1, "bob", false, false));
    EXPECT_TRUE(Tutorial::ShowOnce("GH", kHintNearEgg, 1));
    EXPECT_FALSE(Tutorial::ShowOnce("IJ", kHintNearEgg, 2));
    EXPECT_FALSE(Tutorial::IsFlagSpent(kHintNearEgg, 2));
}

TEST_F(TutorialTest, TheBoxOpensFromItsMiddleThenShowsTheRevealedTextAndItsButton)
{
    TovuGLRecorder& recorder = m_files.Recorder();
    Box()->Show("ABCD$EFGH");
    Frame(1.0f / 32);
    ClearGlCalls();
    Box()->Draw();
    // At 0.03125 s the box is drawn at 0.3125 of its size about its middle
    // (row 13, column 12.5): rows 12.375 to 13.625, columns 9.84375 to
    // 15.15625, which textured quads place at x = 0.25 c - 3.1 and
    // y = 2.05 - 0.25 r; in the box colour, and no text yet.
    ASSERT_EQ(recorder.Quads().size(), 1u);
    const TovuGLRecorder::Quad& opening = recorder.Quads()[0];
    EXPECT_FLOAT_EQ(opening.verts[0].x, -0.6390625f);
    EXPECT_FLOAT_EQ(opening.verts[1].x, 0.6890625f);
    EXPECT_FLOAT_EQ(opening.verts[0].y, -1.35625f);
    EXPECT_FLOAT_EQ(opening.verts[2].y, -1.04375f);
    EXPECT_EQ(GlCallsOf("SetColour(1,1,1,0.8)").size(), 1u);
    EXPECT_TRUE(PrintedTexts(recorder).empty());

    // Six characters in (0.1875 s): the whole box, then the two lines about
    // the middle row (13 - 0.2 - 0.325 x 2 + 0.65 i) at column 5, the second
    // cut after its second letter, and the close button's caption.
    Frames(5, 1.0f / 32);
    ASSERT_EQ(Box()->GetRevealed(), 6);
    ClearGlCalls();
    const size_t quadsBefore = recorder.Quads().size();
    Box()->Draw();
    const TovuGLRecorder::Quad& box = recorder.Quads()[quadsBefore];
    EXPECT_FLOAT_EQ(box.verts[0].x, -2.1f);
    EXPECT_FLOAT_EQ(box.verts[1].x, 2.15f);
    EXPECT_FLOAT_EQ(box.verts[0].y, -1.7f);
    EXPECT_FLOAT_EQ(box.verts[2].y, -0.7f);
    const std::vector<PrintedText> printed = PrintedTexts(recorder);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0].text, "ABCD");
    EXPECT_NEAR(printed[0].column, 5, 1e-4);
    EXPECT_NEAR(printed[0].row, 12.15, 1e-4);
    EXPECT_EQ(printed[1].text, "EF");
    EXPECT_NEAR(printed[1].column, 5, 1e-4);
    EXPECT_NEAR(printed[1].row, 12.8, 1e-4);
    EXPECT_EQ(printed[2].text, "OK");
    // The font's size is as before.
    EXPECT_FLOAT_EQ(TextWriter::Get()->GetDefaultFont()->GetSize(), 1);

    // Closed, nothing is drawn.
    Box()->Clear();
    ClearGlCalls();
    const size_t quadsClosed = recorder.Quads().size();
    Box()->Draw();
    EXPECT_EQ(recorder.Quads().size(), quadsClosed);
}

TEST_F(TutorialTest, TheCloseButtonAndTheActionKeyTurnThePageWithTheClickSound)
{
    Box()->Show("AB@CD");
    Frames(10, 1.0f / 32);
    // The middle of the close button (rows 13.5 to 14.5, columns 18.5 to
    // 20.5), drawn from x 477 to 528 and y 377 to 402 in a 640 by 480
    // window.
    MoveMouse(503, 390);
    Box()->Draw();
    ASSERT_TRUE(Box()->GetCloseButton()->IsMouseOver());
    Box()->OnMouseButton(true);
    EXPECT_EQ(Box()->GetPageIndex(), 0);
    EXPECT_TRUE(GuiLog().empty());
    Box()->OnMouseButton(false);
    EXPECT_EQ(GuiLog(), Lines{"wav:click.wav"});
    EXPECT_EQ(Box()->GetPageIndex(), 1);

    GuiLog().clear();
    Frames(10, 1.0f / 32);
    EXPECT_TRUE(Box()->PressClose());
    EXPECT_EQ(GuiLog(), Lines{"wav:click.wav"});
    EXPECT_FALSE(Box()->IsVisible());
    GuiLog().clear();
    EXPECT_FALSE(Box()->PressClose());
    EXPECT_TRUE(GuiLog().empty());
}

TEST_F(TutorialTest, LoadFailsWithItsMessageWhenAFileIsMissing)
{
    const struct {
        const char* missing;
        const char* message;
    } kCases[] = {
        {"close-tutorial-button.txt", "Failed to load close help button.\n"},
        {"gui-button-3.bmp", "Failed to load tutorial box\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.missing);
        WriteZooGuiFiles(m_files);
        std::remove((File::GetRoot() + c.missing).c_str());
        // Nothing left in the texture server from the box loaded before.
        GetLoadStepHooks().releaseTextures();
        Tutorial box;
        std::string printed = Printed([&] { EXPECT_FALSE(box.Load()); });
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(printed.rfind(c.message), printed.size() - std::string(c.message).size()) << printed;
    }
}

TEST(TutorialHints, TheHintTableHasTheTextOfEachNumberInUse)
{
    EXPECT_STREQ(GetHintText(kHintNearEgg), "You can pick up this egg, then drop it to hatch it.");
    EXPECT_STREQ(GetHintText(kHintLockedGate), "This gate is locked for now.");
    EXPECT_EQ(GetHintText(2), nullptr);
    EXPECT_EQ(GetHintText(-1), nullptr);
    EXPECT_EQ(GetHintText(kNumHints), nullptr);
}

}
}

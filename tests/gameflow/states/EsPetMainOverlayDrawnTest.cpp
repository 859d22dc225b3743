// The running zoo ("pet-main") drawn for real on a hidden 640 by 480
// window, its overlay driven through the engine's mouse entry points (as
// the window's mouse events reach it): the welcome text types itself into
// the tutorial box and the box's close button turns and closes it; with an
// egg at hand the HUD shows its button, which a click on the middle of what
// is drawn presses, and the keeper picks the egg up; the hearts display
// stands in the top right corner. The frames are written into the build
// folder.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/SingleEngine.h"
#include "foundation/math/Orientation.h"
#include "world/levels/Level.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/shadows/BasicShadow.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 32;
// Past the level's own eggs (5000 to 5003).
constexpr int kEggId = 5100;

struct Rgb {
    int r, g, b;
};

// A frame read back: rows from the top.
class Picture {
public:
    Picture() = default;
    explicit Picture(std::vector<unsigned char> bottomUp) : m_pixels(std::move(bottomUp)) {}
    Rgb At(int x, int y) const
    {
        const unsigned char* p = &m_pixels[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the rectangle the test holds.
    template <class Test>
    int Count(int left, int top, int right, int bottom, Test test) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }
    // The smallest rectangle holding every pixel of the region that the test
    // holds; false when none does.
    template <class Test>
    bool Bounds(int left, int top, int right, int bottom, Test test, int box[4]) const
    {
        box[0] = right;
        box[1] = bottom;
        box[2] = left - 1;
        box[3] = top - 1;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (!test(At(x, y)))
                    continue;
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
        }
        return box[2] >= box[0];
    }
    void Save(const std::string& name) const
    {
        SaveDemoPicture(m_pixels, kWidth, kHeight, name);
    }

private:
    std::vector<unsigned char> m_pixels;
};

// Where the overlay draws a text cell in this window (the program's
// 45-degree view of aspect 1.5 at depth 5, 0.25 units a cell, column 0 at
// x -3.1, row 0 at y 2.05, into the window's 3:2 picture of 640 by 427
// below a bar of 27 lines), in pixels from the top left: x = 25.75 c + 0.7,
// y = 25.77 r + 29.2.
constexpr int kPictureTop = 27;
constexpr int kPictureHeight = 427;

int DrawnX(float column)
{
    const float halfWidth = 5.0f * 0.41421356f * 1.5f;
    return static_cast<int>((0.25f * column - 3.1f) / halfWidth * 0.5f * kWidth + 0.5f * kWidth);
}

int DrawnY(float row)
{
    const float halfHeight = 5.0f * 0.41421356f;
    return static_cast<int>(kPictureTop + 0.5f * kPictureHeight -
                            (2.05f - 0.25f * row) / halfHeight * 0.5f * kPictureHeight);
}

// The letters of the box's text: near white.
bool IsText(const Rgb& p)
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// A button face's blue, which the grass never has.
bool IsFaceBlue(const Rgb& p)
{
    return p.b > 100 && p.b > p.r + 60 && p.b > p.g + 30;
}

// Any pixel of a button as drawn: its face's blue or its dark blue rim,
// which the grass and the brick wall never have.
bool IsButtonDrawn(const Rgb& p)
{
    return p.b > p.r + 40 && p.b > p.g + 30;
}

// The first line from the row down whose pixel in the column is a button's;
// -1 when none is.
int DrawnTopEdge(const Picture& picture, int x, int fromY)
{
    for (int y = fromY; y < kHeight; ++y) {
        if (IsButtonDrawn(picture.At(x, y)))
            return y;
    }
    return -1;
}

class EsPetMainOverlayDrawn : public PetMainDrawnTest {
protected:
    EsPetMainOverlayDrawn() : PetMainDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        // The shadows' texture, as the start-up loading makes it.
        ASSERT_TRUE(BasicShadow::Init());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_engine->SetTime(0.0);
        MoveMouse(-100, -100);
    }
    void TearDown() override
    {
        MoveMouse(-1000, -1000);
        EndPetMain();
    }

    void MoveMouse(int x, int y) { m_engine->OnMousePos(x, y); }
    // One frame of the program at the fixed step: time, drawing, update;
    // what the drawing showed.
    Picture RunFrame()
    {
        return Picture(RunFrameRead());
    }
    // Frames of the program, one at least; what the last one's drawing
    // showed (the others are not read back).
    Picture RunFrames(int n)
    {
        RunFramesUnread(n - 1);
        return RunFrame();
    }
    void RunFramesUnread(int n) { DrawnDemoTest::RunFrames(n); }
    // Frames until the page showing in the tutorial box is typed in whole,
    // at most the count.
    void TypeInPage(int atMost)
    {
        const Tutorial* tutorial = Singleton<Tutorial>::Instance();
        for (int frame = 0; frame < atMost && !IsTutorialPageTyped(*tutorial); ++frame)
            RunFramesUnread(1);
    }
    // A click where the picture shows the pixel: the mouse moves there, a
    // frame is drawn (the overlay finds what is under it), then the left
    // button goes down and up.
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        RunFramesUnread(1);
        m_engine->OnMouseButton(true, false, false);
        RunFramesUnread(1);
        m_engine->OnMouseButton(false, false, false);
    }
    // The letters shown in the box, away from its close button.
    static int TextPixels(const Picture& picture)
    {
        return picture.Count(DrawnX(4.5f), DrawnY(11), DrawnX(17.5f), DrawnY(15), IsText);
    }
    // Clicks the middle of the close button's caption as the picture shows
    // it, after checking that it lies on the button where its file puts it:
    // 2.5 by 1 at row 13.8, column 18.
    void ClickCloseButton(const Picture& picture)
    {
        int box[4];
        ASSERT_TRUE(picture.Bounds(DrawnX(17), DrawnY(13.8f), DrawnX(21), DrawnY(15), IsText, box));
        EXPECT_GT(box[0], DrawnX(18));
        EXPECT_LT(box[2], DrawnX(20.5f));
        EXPECT_GT(box[1], DrawnY(13.8f));
        EXPECT_LT(box[3], DrawnY(14.8f));
        ClickAt((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    }
    // The zookeeper takes the place of the level's keeper, in the middle of
    // the ground, and an egg is laid beside him; once it has landed he steps
    // up to it and finds it at hand, which shows its button, but the egg's
    // hint comes first and hides the HUD.
    void LayEggBesideKeeper(PetPlayer*& keeper, Pet*& egg)
    {
        Level* level = m_state->GetLevel();
        m_engine->EraseGameObject(PetPlayer::kPlayerId);
        keeper = new PetPlayer;
        keeper->AddCharacter(Singleton<SingleCharacterManager>::Instance()->GetCharacter("keeper"));
        keeper->SetRoomId(level->GetRoomId());
        Orientation at;
        at.SetVertex(VertexBase(0, 0.5f, 0));
        keeper->SetOrientation(at);
        level->AddGameObject(SharedPtr<GameObject>(keeper));
        PetTakeable::ActivateType("pet");
        Printed([&] { egg = new Veg; });
        egg->SetId(kEggId);
        egg->SetRoomId(level->GetRoomId());
        egg->SetSpecies("rabbit");
        egg->SetStats(SharedPtr<PetStats>(new PetStats));
        SharedPtr<PetStage> shell(new PetStage("egg"));
        shell->AddMesh(Singleton<SingleCharacterManager>::Instance()->GetCharacter("kn-egg1"));
        egg->AddStage(shell);
        egg->SetStage(0);
        at.SetVertex(VertexBase(0.6f, 0.5f, 0.3f));
        egg->SetOrientation(at);
        level->AddGameObject(SharedPtr<GameObject>(egg));

        // A new egg hops; the keeper steps up to it once it has landed.
        for (int frame = 0; frame < 320 && (frame < 32 || egg->IsFalling()); ++frame)
            RunFramesUnread(1);
        ASSERT_FALSE(egg->IsFalling()) << egg->GetOrientation()->GetY();
        at = *egg->GetOrientation();
        at.SetVertex(at.GetVertex() + VertexBase(0.8f, 0, 0));
        keeper->SetOrientation(at);
        RunFramesUnread(8);
        ASSERT_EQ(keeper->GetObjectAtHand(), egg);
    }
    // Waits for the page to be typed in whole (at most 100 frames), then
    // closes it.
    void TurnPage()
    {
        TypeInPage(100);
        ClickCloseButton(RunFrame());
    }
    // The box once the welcome's five pages are closed, free for a page of
    // the test's own.
    Tutorial* ClosedTutorial()
    {
        RunFramesUnread(2);
        for (int page = 0; page < 5; ++page)
            TurnPage();
        return Singleton<Tutorial>::Instance();
    }
    // A line as long as the box is wide.
    static constexpr const char* kLongLine = "Walk to the egg and pick it up now";
};

TEST_F(EsPetMainOverlayDrawn, TheWelcomeTypesItselfIntoTheBoxWhoseCloseButtonClosesIt)
{
    // The level's welcome task starts on the first frame and shows its
    // note, three pages, on the second.
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_FALSE(tutorial->IsVisible());
    RunFramesUnread(2);
    ASSERT_TRUE(tutorial->IsVisible());
    ASSERT_EQ(tutorial->GetPages().size(), 3u);
    // The first page, "Welcome to your very own zoo!", is typed in within
    // a second and a half; the close button turns it.
    ClickCloseButton(RunFrames(48));
    EXPECT_EQ(tutorial->GetPageIndex(), 1);

    // The second, some 70 letters, one a frame at this rate: more and more
    // of the page shows.
    std::vector<int> shown;
    Picture picture;
    for (int step = 0; step < 6; ++step) {
        picture = RunFrames(8);
        shown.push_back(TextPixels(picture));
        if (step == 2)
            picture.Save("zoo-tutorial-typing.png");
    }
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]) << i;
    EXPECT_LT(shown[0] * 3, shown.back());
    // Typed whole well before the page would turn by itself (after 5
    // seconds).
    picture = RunFrames(40);
    picture.Save("zoo-tutorial-typed.png");
    const int typed = TextPixels(picture);
    EXPECT_GT(typed, shown.back());
    // The text is still: the page is whole. The box is a little
    // see-through, and a floater's spark drifting behind it may add or hide
    // a white pixel or two, where 20 more frames of typing would add
    // hundreds.
    EXPECT_NEAR(TextPixels(RunFrames(20)), typed, 12);

    // The close button turns to the third page, which types itself anew;
    // after it the box shows the note that waited behind the welcome, the
    // build task's two pages, and then closes.
    ClickCloseButton(picture);
    EXPECT_EQ(tutorial->GetPageIndex(), 2);
    EXPECT_LT(TextPixels(RunFrame()), typed / 4);
    TurnPage();
    ASSERT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(tutorial->GetShowingText().rfind("You can build your zoo as you like!*@", 0), 0u)
        << tutorial->GetShowingText();
    EXPECT_EQ(tutorial->GetPageIndex(), 0);
    TurnPage();
    TurnPage();
    EXPECT_FALSE(tutorial->IsVisible());
    picture = RunFrames(4);
    picture.Save("zoo-tutorial-closed.png");
    // None of its letters: what near-white the region holds is the zoo's
    // own (the eggs' shells and the floaters behind the box), a few dozen
    // pixels where the typed page had well over a thousand.
    EXPECT_LT(TextPixels(picture), typed / 20) << typed;
    // Nor its blue.
    EXPECT_EQ(picture.Count(DrawnX(5), DrawnY(11.5f), DrawnX(20), DrawnY(14.5f), IsFaceBlue), 0);
}

TEST_F(EsPetMainOverlayDrawn, WithAnEggAtHandTheHudShowsItsButtonAndAClickOnItPicksTheEggUp)
{
    // The welcome (three pages) and the note on building behind it (two)
    // are closed first.
    RunFramesUnread(2);
    for (int page = 0; page < 5; ++page)
        TurnPage();
    ASSERT_FALSE(Singleton<Tutorial>::Instance()->IsVisible());

    PetPlayer* keeper = nullptr;
    Pet* egg = nullptr;
    ASSERT_NO_FATAL_FAILURE(LayEggBesideKeeper(keeper, egg));
    ASSERT_EQ(keeper->GetObjectAtHand(), egg);
    Hud* hud = Singleton<Hud>::Instance();
    // The data's bar has room for the grave's three buttons.
    EXPECT_GE(hud->GetNumButtons(), 3);
    EXPECT_EQ(hud->GetText(0), "pick up egg");
    ASSERT_TRUE(Singleton<Tutorial>::Instance()->IsVisible());
    // Below the box, where the bottom of the button would show.
    Picture picture = RunFrame();
    EXPECT_EQ(picture.Count(DrawnX(9), DrawnY(15.1f), DrawnX(16), DrawnY(15.5f), IsFaceBlue), 0);
    TurnPage();
    ASSERT_FALSE(Singleton<Tutorial>::Instance()->IsVisible());

    // One button, flown in to rows 14 to 15.5, columns 9 to 16.
    picture = RunFrames(32);
    picture.Save("zoo-hud-egg.png");
    int box[4];
    ASSERT_TRUE(picture.Bounds(0, DrawnY(12), kWidth, kHeight, IsFaceBlue, box));
    EXPECT_NEAR(box[0], DrawnX(9), 4);
    EXPECT_NEAR(box[2], DrawnX(16), 4);
    EXPECT_NEAR(box[1], DrawnY(14), 4);
    EXPECT_NEAR(box[3], DrawnY(15.5f), 4);
    // The caption is on it.
    EXPECT_GT(picture.Count(box[0], box[1], box[2], box[3], IsText), 50);

    // A click 2 pixels inside the drawn top edge (its rim, above the face's
    // blue) presses the button: what is drawn is what a click hits.
    const int middle = (box[0] + box[2]) / 2;
    const int top = DrawnTopEdge(picture, middle, DrawnY(12));
    EXPECT_EQ(top, 390);
    ClickAt(middle, top + 2);
    EXPECT_EQ(keeper->GetCarried(), egg);
    EXPECT_EQ(egg->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(hud->GetText(0), "hatch");
    picture = RunFrames(32);
    picture.Save("zoo-hud-carrying.png");

    // The new caption's button stands where the first stood; 3 pixels above
    // its drawn top edge a click misses it and goes to the zoo behind: the
    // egg stays carried, and the keeper walks off to the ground there, some
    // way ahead of him. The edge is read with the mouse away from the
    // button, which is drawn a little larger while hovered.
    MoveMouse(320, 100);
    picture = RunFrames(4);
    EXPECT_EQ(DrawnTopEdge(picture, middle, DrawnY(12)), 390);
    ASSERT_FALSE(keeper->IsWalking());
    const VertexBase standing = keeper->GetOrientation()->GetVertex();
    ClickAt(middle, DrawnTopEdge(picture, middle, DrawnY(12)) - 3);
    EXPECT_EQ(keeper->GetCarried(), egg);
    EXPECT_EQ(hud->GetText(0), "hatch");
    EXPECT_TRUE(keeper->IsWalking());
    const VertexBase step = keeper->GetDestination() - standing;
    EXPECT_GT(step.x * step.x + step.z * step.z, 0.25f) << step.x << ", " << step.z;
}

// While the box shows, the HUD under it takes no click. Here the mouse is
// pressed on the egg's button and, before it is let go, a note opens the
// box over the button; that release goes to the box. The click that then
// closes the box is over the button too: it closes the box and nothing
// more, the egg stays where it lies. The next click on the button, the box
// closed, picks it up.
TEST_F(EsPetMainOverlayDrawn, TheClickThatClosesTheBoxDoesNotPressTheHudButtonUnderIt)
{
    RunFramesUnread(2);
    for (int page = 0; page < 5; ++page)
        TurnPage();
    PetPlayer* keeper = nullptr;
    Pet* egg = nullptr;
    ASSERT_NO_FATAL_FAILURE(LayEggBesideKeeper(keeper, egg));
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_TRUE(tutorial->IsVisible());
    TurnPage();
    ASSERT_FALSE(tutorial->IsVisible());
    Picture picture = RunFrames(32);
    int box[4];
    ASSERT_TRUE(picture.Bounds(0, DrawnY(12), kWidth, kHeight, IsFaceBlue, box));
    // Within the box's rows (11 to 15), away from its close button.
    const int x = (box[0] + box[2]) / 2;
    const int y = DrawnY(14.5f);
    ASSERT_LT(y, DrawnY(15));

    MoveMouse(x, y);
    RunFramesUnread(2);
    m_engine->OnMouseButton(true, false, false);
    RunFramesUnread(1);
    Printed([&] { tutorial->Show("A note over the HUD."); });
    RunFramesUnread(1);
    m_engine->OnMouseButton(false, false, false);
    ASSERT_TRUE(tutorial->IsVisible());
    TypeInPage(100);
    m_engine->OnMouseButton(true, false, false);
    RunFramesUnread(1);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_EQ(keeper->GetCarried(), nullptr);
    EXPECT_EQ(egg->GetState(), 0);
    picture = RunFrames(8);
    picture.Save("zoo-hud-under-closed-box.png");
    EXPECT_EQ(Singleton<Hud>::Instance()->GetText(0), "pick up egg");

    ClickAt(x, y);
    EXPECT_EQ(keeper->GetCarried(), egg);
}

// Pages of one, three and four lines, each as long as the box is wide,
// stand clear of the box's OK button (2.5 by 1 at row 13.8, column 18, as
// its file puts it): no letter stands in the button's rows. The box keeps
// its edges (rows 11 to 15) for the shorter pages; for four lines it grows
// upward, over its top row, to hold the first line. Centred in the box, the
// fourth line ran along the button's rows, under the button, which hid its
// end.
TEST_F(EsPetMainOverlayDrawn, PagesOfThreeAndFourLinesStandClearOfTheOkButton)
{
    Tutorial* tutorial = ClosedTutorial();
    ASSERT_FALSE(tutorial->IsVisible());
    const std::string line = kLongLine;
    const struct {
        int lines;
        bool isBoxGrown;
        const char* shot;
    } kPages[] = {{1, false, "zoo-tutorial-one-line.png"},
                  {3, false, "zoo-tutorial-three-lines.png"},
                  {4, true, "zoo-tutorial-four-lines.png"}};
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.lines);
        std::string text = line;
        for (int i = 1; i < page.lines; ++i)
            text += "$" + line;
        Printed([&] { tutorial->Show(text); });
        TypeInPage(200);
        const Picture picture = RunFrame();
        picture.Save(page.shot);
        ASSERT_EQ(tutorial->GetPages().size(), 1u);
        ASSERT_EQ(tutorial->GetPages()[0].size(), size_t(page.lines));
        EXPECT_EQ(picture.Count(DrawnX(4.5f), DrawnY(13.8f), DrawnX(17.5f), DrawnY(15), IsText), 0);
        // The box's blue in the band just over its own top row.
        const int overTop = picture.Count(DrawnX(8), DrawnY(10.6f), DrawnX(17), DrawnY(10.9f), IsFaceBlue);
        if (page.isBoxGrown)
            EXPECT_GT(overTop, 200);
        else
            EXPECT_EQ(overTop, 0);
        // Every line is shown, the first one too.
        EXPECT_GT(picture.Count(DrawnX(4.5f), DrawnY(10.5f), DrawnX(17.5f), DrawnY(11.7f), IsText),
                  page.lines == 4 ? 100 : -1);
        // The caption's middle, clear of the text.
        ClickAt(DrawnX(19.25f), DrawnY(14.3f));
        ASSERT_FALSE(tutorial->IsVisible());
    }
}

// A page of five lines whose last is a short word: centred, its fourth line
// (row 13.125) ran along the OK button's rows and under the button, since
// only the last line was measured against the button's columns. Any long
// line keeps clear of the button's rows; the short last one may stand in
// them, left of the button, as it does on shorter pages.
TEST_F(EsPetMainOverlayDrawn, ALongLineAboveAShortLastOneStandsClearOfTheOkButton)
{
    Tutorial* tutorial = ClosedTutorial();
    ASSERT_FALSE(tutorial->IsVisible());
    const std::string line = kLongLine;
    Printed([&] { tutorial->Show(line + "$" + line + "$" + line + "$" + line + "$Now"); });
    TypeInPage(200);
    const Picture picture = RunFrame();
    picture.Save("zoo-tutorial-five-lines.png");
    ASSERT_EQ(tutorial->GetPages().size(), 1u);
    ASSERT_EQ(tutorial->GetPages()[0].size(), 5u);
    // "Now" ends before column 8; from there to the button no letter
    // stands in the button's rows.
    EXPECT_EQ(picture.Count(DrawnX(8), DrawnY(13.8f), DrawnX(17.5f), DrawnY(15), IsText), 0);
    // The long lines are all shown, the first one too.
    EXPECT_GT(picture.Count(DrawnX(4.5f), DrawnY(10.5f), DrawnX(17.5f), DrawnY(11.7f), IsText), 100);
    ClickAt(DrawnX(19.25f), DrawnY(14.3f));
    ASSERT_FALSE(tutorial->IsVisible());
}

TEST_F(EsPetMainOverlayDrawn, TheHeartsAndPetsCountersStandInTheTopRightCorner)
{
    Picture picture = RunFrames(4);
    picture.Save("zoo-hearts.png");
    // The heart icon (rows 0.3 to 1.7) and the pet icon (rows 1.7 to 3.7),
    // both columns 21 to 23: red and teal, each with its white number.
    auto isRed = [](const Rgb& p) { return p.r > 120 && p.g < 80 && p.b < 110; };
    auto isTeal = [](const Rgb& p) { return p.g > p.r + 40 && p.b > p.r + 30 && p.r < 90; };
    const int left = DrawnX(21);
    const int right = std::min(kWidth, DrawnX(23));
    EXPECT_GT(picture.Count(left, DrawnY(0.3f), right, DrawnY(1.7f), isRed), 400);
    EXPECT_GT(picture.Count(left, DrawnY(1.7f), right, DrawnY(3.7f), isTeal), 1000);
    EXPECT_GT(picture.Count(left, DrawnY(0.3f), right, DrawnY(1.7f), IsText), 10);
    EXPECT_GT(picture.Count(left, DrawnY(1.7f), right, DrawnY(3.7f), IsText), 40);
}

}
}

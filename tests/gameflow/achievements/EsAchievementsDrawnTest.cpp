// The achievements screen drawn for real on a hidden 640 by 480 window over
// the build's data, entered from the running first zoo (its four eggs) with
// 35 hearts and 3 fruit eaten: at first only the heart score shows, its
// value below its label in double size; four seconds later the list has
// risen four rows and the next entry, the eggs, shows under it. The frames,
// in the pet screen style and without it, are written into the build
// folder.
#include "gameflow/achievements/EsAchievements.h"

#include "gameflow/achievements/AchManager.h"

#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 25;
// The first line of the 3:2 picture below the bar above it.
constexpr int kPictureTop = 27;

// Where the overlay draws a text cell in this window, whose 3:2 picture
// stands between bars of 27 lines above and 26 below, in pixels from the
// top left: x = 25.75 c + 0.7, y = 25.77 r + 29.2.
int DrawnX(float column)
{
    return static_cast<int>(25.75f * column + 0.7f);
}

int DrawnY(float row)
{
    return static_cast<int>(25.77f * row + 29.2f);
}

// A frame read back without a screen style: the letters are what differs
// from the cleared background.
class Frame {
public:
    explicit Frame(std::vector<unsigned char> bottomUp) : m_pixels(std::move(bottomUp)) {}
    // The pixels of rows top to bottom and columns left to right (text
    // cells) that are not the colour of the picture's top left corner (the
    // window's own corner is in the black bar above the picture).
    int Marked(float top, float left, float bottom, float right) const
    {
        const unsigned char* bg = Pixel(0, kPictureTop);
        int count = 0;
        for (int y = DrawnY(top); y < DrawnY(bottom); ++y) {
            for (int x = DrawnX(left); x < DrawnX(right); ++x) {
                const unsigned char* p = Pixel(x, y);
                count += p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2];
            }
        }
        return count;
    }
    // The first and last row of pixels, from the top, with a marked pixel
    // between the columns; -1 for none.
    void MarkedLines(float left, float right, int topY, int bottomY, int& first, int& last) const
    {
        const unsigned char* bg = Pixel(0, kPictureTop);
        first = last = -1;
        for (int y = topY; y < bottomY; ++y) {
            for (int x = DrawnX(left); x < DrawnX(right); ++x) {
                const unsigned char* p = Pixel(x, y);
                if (p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2]) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
    }
    // The first and last column of pixels, from the left, with a marked
    // pixel between the rows (text cells); -1 for none.
    void MarkedColumns(float top, float bottom, int& first, int& last) const
    {
        const unsigned char* bg = Pixel(0, kPictureTop);
        first = last = -1;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = DrawnY(top); y < DrawnY(bottom); ++y) {
                const unsigned char* p = Pixel(x, y);
                if (p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2]) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
    }
    const std::vector<unsigned char>& Pixels() const { return m_pixels; }

private:
    const unsigned char* Pixel(int x, int y) const
    {
        return &m_pixels[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 3];
    }

    std::vector<unsigned char> m_pixels;
};

class EsAchievementsDrawn : public PetMainDrawnTest {
protected:
    EsAchievementsDrawn() : PetMainDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(BasicShadow::Init());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        m_engine->RegisterEngineState(EsAchievements::kStateName, m_screen = new EsAchievements);
        EXPECT_EQ(Printed([&] { ASSERT_TRUE(m_screen->Load()); }), "");
        m_screen->SetNextState("pet-main");
        m_player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
        ASSERT_NE(m_player, nullptr);
    }
    void TearDown() override
    {
        m_engine->OnMousePos(-1000, -1000);
        SetScreenStyle(SharedPtr<ScreenStyle>());
        EndPetMain();
    }

    EsAchievements* m_screen = nullptr;  // owned by the engine
    PetPlayerInfo* m_player = nullptr;   // owned by the game state
};

TEST_F(EsAchievementsDrawn, TheListRisesARowASecondWithEachValueBelowItsLabelInDoubleSize)
{
    m_player->AddToHeartScore(35);
    for (int i = 0; i < 3; ++i)
        m_player->IncStat(2);
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    // Hearts, eggs, fruit eaten, rating.
    ASSERT_EQ(m_screen->GetNumEntries(), 4);

    // In the pet game's look, for a person to see.
    RunFrames(1);
    DrawFrame("achievements-styled.png");
    // The letters alone.
    const SharedPtr<ScreenStyle> style = GetScreenStyle();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const Frame first(DrawFrame("achievements-start.png"));
    // "Your heart score" at row 10, "35" below it at row 12.2; the eggs'
    // label would begin at row 13.9, past row 11, and is not drawn.
    EXPECT_GT(first.Marked(9.8f, 6, 11.4f, 18), 200);
    EXPECT_GT(first.Marked(11.5f, 10, 12.8f, 12), 200);
    EXPECT_EQ(first.Marked(12.0f, 2, 14.4f, 9), 0);
    EXPECT_EQ(first.Marked(0, 0, 9.6f, 24), 0);
    // The value's letters are twice as tall as the label's (the drop
    // shadow under them keeps its size). The value stands round the middle
    // column (12).
    int labelTop = 0, labelBottom = 0, valueTop = 0, valueBottom = 0;
    first.MarkedLines(13, 16, DrawnY(9.0f), DrawnY(11.9f), labelTop, labelBottom);
    first.MarkedLines(9.5f, 12, DrawnY(11.0f), DrawnY(14.4f), valueTop, valueBottom);
    ASSERT_GT(labelTop, 0);
    ASSERT_GT(valueTop, 0);
    EXPECT_NEAR(double(valueBottom - valueTop), 2.0 * (labelBottom - labelTop), 8.0);
    // A line of letters stands on the foot of its cells, a row of the
    // font's size below the row printed at and growing upwards: the label's
    // foot is row 11, the value's row 12.2 + 1 = 13.2, and the value's
    // letters stand twice as far above it.
    EXPECT_NEAR(DrawnY(13.2f) - valueBottom, 2.0 * (DrawnY(11.0f) - labelBottom), 3.0)
        << labelTop << " " << labelBottom << " " << valueTop << " " << valueBottom;

    // Four seconds on: the list starts at row 6, the eggs' label at 9.9.
    SetScreenStyle(style);
    RunFrames(99);
    EXPECT_NEAR(m_screen->GetScrollRow(), 6.0f, 1e-3);
    DrawFrame("achievements-later-styled.png");
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const Frame later(DrawFrame("achievements-later.png"));
    int laterTop = 0, laterBottom = 0;
    later.MarkedLines(13, 16, DrawnY(5.0f), DrawnY(7.9f), laterTop, laterBottom);
    EXPECT_NEAR(laterTop - labelTop, DrawnY(6.0f) - DrawnY(10.0f), 4);
    EXPECT_GT(later.Marked(9.7f, 6, 11.1f, 18), 200);
    // The fruit's label would begin at row 13.8.
    EXPECT_EQ(later.Marked(12.0f, 2, 14.4f, 9), 0);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_screen);
}

// The rating title "Baby zookeeper" (a zoo of under 30 hearts), some 14
// columns wide at twice the label's size, is centred on the middle column
// and whole on the screen, where it once ended at the middle column, its
// start cut at the screen's left edge. (A title wider than the screen would
// be printed as large as fits.)
TEST_F(EsAchievementsDrawn, ALongRatingTitleIsWholeOnTheScreenAndCentred)
{
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    // Hearts, eggs, rating.
    ASSERT_EQ(m_screen->GetNumEntries(), 3);
    ASSERT_EQ(Singleton<AchManager>::Instance()->GetValue(2), "Baby zookeeper");
    SetScreenStyle(SharedPtr<ScreenStyle>());
    // Seven seconds on, the rating's label stands at row 10.8 and its value
    // at 13, its letters from row 12 to 14.
    RunFrames(175);
    ASSERT_NEAR(m_screen->GetScrollRow(), 3.0f, 1e-3);
    const Frame frame(DrawFrame("achievements-rating.png"));
    int left = 0, right = 0;
    frame.MarkedColumns(12.2f, 13.9f, left, right);
    ASSERT_GE(left, 0);
    EXPECT_GT(left, DrawnX(0.2f));
    EXPECT_LT(right, DrawnX(24.6f));
    EXPECT_NEAR((left + right) / 2, DrawnX(12), DrawnX(0.6f) - DrawnX(0));
    // Whole, at twice the label's size: some 14 columns of letters, more
    // than half the screen (cut, its left end was missing).
    EXPECT_GT(right - left, DrawnX(13) - DrawnX(0));
}

}
}

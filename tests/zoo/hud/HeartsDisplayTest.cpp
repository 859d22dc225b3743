#include "zoo/hud/HeartsDisplay.h"

#include "foundation/files/File.h"
#include "zoo/hud/Tutorial.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"
#include "tests/zoo/hud/PrintedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Texts = std::vector<std::string>;

const char* const kHeartsHint =
    "When you make a pet happy, you get hearts. I am sure you will be a good zookeeper and will get lots and lots "
    "of hearts!";

// The zoo of ZooTestWorld (player 0 "Ann" with no hearts, the test font and
// pictures) drawing into a recording renderer of its own.
class HeartsDisplayTest : public testing::Test {
protected:
    void SetUp() override { m_gl = TovuGLRecorder::Install(); }
    // One frame of dt seconds with the display drawn for player 0.
    void Frame(float dt)
    {
        m_world.Step(dt, {});
        DrawHeartsAndPetCount(0);
    }
    // The texts printed since the renderer's log was last cleared, as
    // "text@column,row".
    Texts Printed() const
    {
        Texts texts;
        for (const PrintedText& text : PrintedTexts(*m_gl)) {
            char place[48];
            std::snprintf(place, sizeof place, "@%.3f,%.3f", text.column, text.row);
            texts.push_back(text.text + place);
        }
        return texts;
    }

    ZooTestWorld m_world;
    SharedPtr<TovuGLRecorder> m_gl;
};

TEST_F(HeartsDisplayTest, PendingHeartsArriveOneByOneAtMostTenASecondEachWithTheSound)
{
    // The timer must pass 0.1 s: at 32 frames a second every fourth frame,
    // at 64 every seventh.
    const struct {
        float dt;
        int framesApart;
    } kCases[] = {
        {1.0f / 32, 4},
        {1.0f / 64, 7},
    };
    int score = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dt);
        m_world.info->AddHearts(5);
        m_world.ClearPlayed();
        std::vector<int> arrivals;
        for (int frame = 1; frame <= 6 * c.framesApart; ++frame) {
            Frame(c.dt);
            if (m_world.info->GetHearts() != score) {
                EXPECT_EQ(m_world.info->GetHearts(), score + 1);
                score = m_world.info->GetHearts();
                arrivals.push_back(frame);
            }
        }
        const int n = c.framesApart;
        EXPECT_EQ(arrivals, (std::vector<int>{n, 2 * n, 3 * n, 4 * n, 5 * n}));
        EXPECT_EQ(m_world.Played(), Texts(5, "lusk14-bonus.wav"));
        EXPECT_EQ(m_world.info->TakePendingHearts(1), 0);
    }
    // The hint came with the first heart only, ever.
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(), Texts{kHeartsHint});
    EXPECT_TRUE(m_world.info->GetTutorialFlag(kHintFirstHearts));

    // Hearts spent go out of the score at once, with one sound.
    m_world.info->AddHearts(-3);
    m_world.ClearPlayed();
    for (int frame = 0; frame < 20; ++frame)
        Frame(1.0f / 32);
    EXPECT_EQ(m_world.info->GetHearts(), 7);
    EXPECT_EQ(m_world.Played(), Texts(1, "lusk14-bonus.wav"));
}

TEST_F(HeartsDisplayTest, TheCountersShowTheScoreAndThePetsWithPetForOneAndPetsOtherwise)
{
    m_world.info->AddToHeartScore(42);
    const struct {
        int pets;
        Texts printed;
    } kCases[] = {
        {0, {"42@21.550,0.500", "0@21.200,1.900", "Pets@21.200,2.500"}},
        {1, {"42@21.550,0.500", "1@21.200,1.900", "Pet@21.200,2.500"}},
        {2, {"42@21.550,0.500", "2@21.200,1.900", "Pets@21.200,2.500"}},
    };
    int id = 100;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pets);
        while (Pet::GetHerbivoreCount() < c.pets)
            m_world.AddPet(id++)->SetStage(1);
        m_gl->ClearCalls();
        DrawHeartsAndPetCount(0);
        EXPECT_EQ(Printed(), c.printed);
    }
    // The heart icon over rows 0.3 to 1.7 and the pet icon over rows 1.7
    // to 3.7, both columns 21 to 23 (x = 0.25 c - 3.1, y = 2.05 - 0.25 r).
    std::vector<std::vector<float>> icons;
    for (const TovuGLRecorder::Quad& quad : m_gl->Quads()) {
        if (quad.verts[0].x != 0.0f)
            icons.push_back({quad.verts[0].x, quad.verts[1].x, quad.verts[0].y, quad.verts[2].y});
    }
    // Two a frame.
    ASSERT_EQ(icons.size(), 6u);
    icons.erase(icons.begin(), icons.end() - 2);
    const std::vector<std::vector<float>> expected = {{2.15f, 2.65f, 1.625f, 1.975f}, {2.15f, 2.65f, 1.125f, 1.625f}};
    for (size_t i = 0; i < 2; ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(icons[i][k], expected[i][k], 1e-5) << i << " " << k;
}

TEST_F(HeartsDisplayTest, TheCountStartsLeftOfTheHeartsMiddleByAnEighthColumnPerDigit)
{
    const struct {
        int count;
        const char* printed;
    } kCases[] = {
        // 10 + 0.8 - 0.125, and 10 + 0.8 - 3 x 0.125.
        {7, "7@10.675,5.200"},
        {100, "100@10.425,5.200"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.count);
        m_gl->ClearCalls();
        DrawHeartCount(c.count, 5, 10);
        EXPECT_EQ(Printed(), Texts{c.printed});
    }
}

TEST_F(HeartsDisplayTest, AnIconThatCannotBeHadIsReportedOnceAndLeftOut)
{
    for (const char* name : {"heart4.bmp", "pet-count.bmp"})
        std::remove((File::GetRoot() + name).c_str());
    m_world.info->AddToHeartScore(3);
    const std::string first = Tovu::Printed([&] { Frame(1.0f / 32); });
    EXPECT_NE(first.find("Failed to load heart?!\n"), std::string::npos) << first;
    // The picture reader says which picture it missed.
    EXPECT_NE(first.find("pet-count.bmp"), std::string::npos) << first;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Tovu::Printed([&] { Frame(1.0f / 32); }), "");
    // The numbers are still shown.
    m_gl->ClearCalls();
    Frame(1.0f / 32);
    EXPECT_EQ(Printed(), (Texts{"3@21.675,0.500", "0@21.200,1.900", "Pets@21.200,2.500"}));
}

}
}

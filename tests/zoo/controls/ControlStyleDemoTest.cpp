#include "zoo/controls/ControlStyleDemo.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

struct Step {
    float time;
    float x, y, z;
    int button;
};

// A demo script of the key frames, with a count of its own when one is
// given.
std::string Script(const std::vector<Step>& steps, int count = -1)
{
    std::string text = "// File version\n11\n\n// Number of key frames\n" +
                       std::to_string(count < 0 ? static_cast<int>(steps.size()) : count) + "\n";
    char line[200];
    for (const Step& step : steps) {
        std::snprintf(line, sizeof line, "// Keyframe time\n%g\n// Rel pos\n%g\n%g\n%g\n// Button\n%d\n", step.time,
                      step.x, step.y, step.z, step.button);
        text += line;
    }
    return text;
}

// A HUD command that counts its runs.
class CountingCommand : public PetCommand {
public:
    explicit CountingCommand(int* runs) : m_runs(runs) {}
    bool Do() override
    {
        ++*m_runs;
        return false;
    }

private:
    int* m_runs;
};

// The keeper of a test zoo driven by a demo style, and frames of 1/32 s of
// engine time in which only the style is updated.
class ControlStyleDemoTest : public testing::Test {
protected:
    ControlStyleDemoTest() { m_style->SetPlayer(m_keeper); }

    bool Load(const std::string& text)
    {
        m_zoo.world.Write("demo-test.txt", text);
        return m_style->Load("demo-test.txt");
    }

    // One frame; true when it took a key frame.
    bool Frame()
    {
        m_zoo.world.Step(KeeperWorld::kFrame, {});
        const int before = m_style->GetNextKeyFrame();
        m_style->Update();
        const int after = m_style->GetNextKeyFrame();
        const int count = static_cast<int>(m_style->GetKeyFrames().size());
        return after == before + 1 || (before == count && after == 1);
    }

    void ExpectDestination(float x, float y, float z) const
    {
        EXPECT_FLOAT_EQ(m_keeper->GetDestination().x, x);
        EXPECT_FLOAT_EQ(m_keeper->GetDestination().y, y);
        EXPECT_FLOAT_EQ(m_keeper->GetDestination().z, z);
    }

    KeeperWorld m_zoo;
    PetPlayer* m_keeper = m_zoo.keeper;
    SharedPtr<ControlStyleDemo> m_style{new ControlStyleDemo};
};

// 1.0, 0.5 and 2.0 in the file are 1.0, 1.5 and 3.5 s after the start. The
// update after the last restarts the clock at 0 (at 3.53125 s) and adds its
// frame, so the first comes again 31 frames later, at 4.5 s.
TEST_F(ControlStyleDemoTest, KeyFramesOneHalfAndTwoSecondsApartFireAtOneOneAndAHalfAndThreeAndAHalfThenLoop)
{
    ASSERT_TRUE(Load(Script({{1.0f, 2, 0, 0, -1}, {0.5f, 0, 0, 3, -1}, {2.0f, -4, 0, 0, -1}})));
    ASSERT_EQ(m_style->GetKeyFrames().size(), 3u);
    EXPECT_FLOAT_EQ(m_style->GetKeyFrames()[0].time, 1.0f);
    EXPECT_FLOAT_EQ(m_style->GetKeyFrames()[1].time, 1.5f);
    EXPECT_FLOAT_EQ(m_style->GetKeyFrames()[2].time, 3.5f);

    const float kPoints[3][3] = {{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}};
    std::vector<float> fired;
    for (int frame = 1; frame <= 7 * 32; ++frame) {
        if (!Frame())
            continue;
        fired.push_back(frame / 32.0f);
        const float* point = kPoints[(fired.size() - 1) % 3];
        SCOPED_TRACE(fired.back());
        ExpectDestination(point[0], point[1], point[2]);
        EXPECT_TRUE(m_keeper->IsWalking());
    }
    EXPECT_EQ(fired, (std::vector<float>{1.0f, 1.5f, 3.5f, 4.5f, 5.0f, 7.0f}));
}

// Every key frame is due in the first frame (0.01, 0.02, 0.02): one is
// taken each frame, and the fourth frame starts the script again.
TEST_F(ControlStyleDemoTest, AtMostOneKeyFrameIsTakenAFrame)
{
    ASSERT_TRUE(Load(Script({{0.01f, 1, 0, 0, -1}, {0.01f, 2, 0, 0, -1}, {0.0f, 3, 0, 0, -1}})));
    for (float x : {1.0f, 2.0f, 3.0f, 1.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Frame());
        ExpectDestination(x, 0, 0);
    }
}

// The HUD has four buttons (0 to 3): button 1 is pressed; 4 and 1000 never
// reach the HUD and say so, but the keeper still walks; -1 and -7 press
// nothing.
TEST_F(ControlStyleDemoTest, TheKeyFramesButtonIsPressedAndOneTheHudLacksIsRefused)
{
    Hud* hud = m_zoo.world.GetHud();
    ASSERT_EQ(hud->GetNumButtons(), 4);
    int runs = 0;
    hud->SetButton(1, "pick up", SharedPtr<PetCommand>(new CountingCommand(&runs)));
    ASSERT_TRUE(Load(Script({{0, 1, 0, 0, 1},
                             {0, 2, 0, 0, -1},
                             {0, 3, 0, 0, 4},
                             {0, 4, 0, 0, 1000},
                             {0, 5, 0, 0, -7},
                             {0, 6, 0, 0, 1}})));
    const struct {
        float x;
        int runs;
        const char* printed;
    } kFrames[] = {{1, 1, ""},
                   {2, 1, ""},
                   {3, 1, "Demo key frame 2 presses HUD button 4, which the HUD does not have\n"},
                   {4, 1, "Demo key frame 3 presses HUD button 1000, which the HUD does not have\n"},
                   {5, 1, ""},
                   {6, 2, ""}};
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.x);
        bool isTaken = false;
        EXPECT_EQ(Printed([&] { isTaken = Frame(); }), f.printed);
        EXPECT_TRUE(isTaken);
        EXPECT_EQ(runs, f.runs);
        ExpectDestination(f.x, 0, 0);
    }
}

// Each failure is reported with the file's line; the key frames read before
// it stay, their times added up. With no key frame the keeper stands.
TEST_F(ControlStyleDemoTest, ABrokenScriptIsReportedAndKeepsTheKeyFramesReadBeforeIt)
{
    const std::string kWhole = "// Keyframe time\n1.0\n// Rel pos\n1\n0\n2\n// Button\n-1\n";
    const std::string kLater = "// Keyframe time\n2.5\n// Rel pos\n3\n0\n4\n// Button\n0\n";
    const struct {
        const char* name;
        std::string text;
        bool isLoaded;
        const char* message;
        std::vector<float> times;
    } kCases[] = {
        {"no count", "// File version\n11\n\n", false, "Expected num key frames", {}},
        {"none", "// File version\n11\n\n0\n" + kWhole, true, "", {}},
        {"fewer than none", "// File version\n11\n\n-3\n" + kWhole, true, "", {}},
        {"two", "// File version\n11\n\n2\n" + kWhole + kLater, true, "", {1.0f, 3.5f}},
        {"time missing", "// File version\n11\n\n3\n" + kWhole + kLater, false,
         "Expected demo keyframe relative time", {1.0f, 3.5f}},
        {"position cut", "// File version\n11\n\n2\n" + kWhole + "0.5\n1\n2\n", false,
         "Failed to load demo keyframe relative pos", {1.0f}},
        {"button missing", "// File version\n11\n\n2\n" + kWhole + "0.5\n1\n2\n3\n", false,
         "Expected demo keyframe hud button", {1.0f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bool isLoaded = false;
        const std::string printed = Printed([&] { isLoaded = Load(c.text); });
        EXPECT_EQ(isLoaded, c.isLoaded);
        if (*c.message) {
            EXPECT_NE(printed.find("demo-test.txt, Line "), std::string::npos) << printed;
            EXPECT_NE(WithoutFileLines(printed).find(c.message), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        std::vector<float> times;
        for (const DemoKeyFrame& keyFrame : m_style->GetKeyFrames())
            times.push_back(keyFrame.time);
        EXPECT_EQ(times, c.times);
        // The cases without key frames come first: the keeper has not
        // been sent anywhere yet.
        if (c.times.empty()) {
            for (int frame = 0; frame < 64; ++frame)
                Frame();
            EXPECT_FALSE(m_keeper->IsWalking());
            EXPECT_EQ(m_style->GetElapsedTime(), 0);
        }
    }

    const std::string printed = Printed([&] { EXPECT_FALSE(m_style->Load("demo-script9.txt")); });
    EXPECT_EQ(printed, "Failed to open demo script demo-script9.txt\n");
    EXPECT_TRUE(m_style->GetKeyFrames().empty());
}

// The record as it is saved, and read back.
TEST(DemoKeyFrame, SavesItsRecordAndReadsItBack)
{
    DemoKeyFrame keyFrame;
    keyFrame.time = 1.5f;
    keyFrame.position = VertexBase(2, 0, -3.25f);
    keyFrame.hudButton = 1;
    File out(false, File::kImplMemory);
    ASSERT_TRUE(out.OpenWrite("frame.txt", 0, false, false, true));
    ASSERT_TRUE(keyFrame.Save(&out));
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "// Keyframe time\n1.500000\n// Rel pos\n2.000000\n0.000000\n-3.250000\n// Button\n1\n");

    File in(false, File::kImplMemory);
    static_cast<FileImplMem*>(in.GetImpl().GetPtr())->SetData(text);
    ASSERT_TRUE(in.OpenRead("frame.txt", false, false));
    DemoKeyFrame read;
    ASSERT_TRUE(read.Load(&in));
    EXPECT_FLOAT_EQ(read.time, 1.5f);
    EXPECT_FLOAT_EQ(read.position.x, 2);
    EXPECT_FLOAT_EQ(read.position.z, -3.25f);
    EXPECT_EQ(read.hudButton, 1);
}

// The script is the level server's current room's: room 2 reads
// "demo-script2.txt", room 0 "demo-script0.txt".
TEST(ControlStyleDemo, LoadsTheScriptOfTheCurrentRoom)
{
    LevelFiles files;
    const bool existed = Singleton<LevelServeOnFly>::Exists();
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    files.Write("three.tovu2", FactoryText("1\nadd_room\n3\nyard.room\nyard.room\nyard.room\n"));
    int result = 2;
    for (int call = 0; result == 2 && call < 50; ++call)
        result = server->Load("three.tovu2", false, 0, false);
    ASSERT_EQ(result, 1);
    const SharedPtr<Level> level = server->GetLevel();
    ASSERT_TRUE(level);
    files.Write("demo-script0.txt", Script({{1, 10, 0, 0, -1}}));
    files.Write("demo-script2.txt", Script({{2, 12, 0, 0, -1}, {1, 0, 0, 0, 0}}));

    const struct {
        int room;
        size_t count;
        float x;
    } kCases[] = {{2, 2, 12}, {0, 1, 10}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        level->SetRoom(c.room);
        ASSERT_EQ(level->GetRoomId(), c.room);
        ControlStyleDemo style;
        EXPECT_TRUE(style.Load());
        ASSERT_EQ(style.GetKeyFrames().size(), c.count);
        EXPECT_FLOAT_EQ(style.GetKeyFrames()[0].position.x, c.x);
    }
    EXPECT_EQ(ControlStyleDemo::GetScriptName(13), "demo-script13.txt");
    if (!existed)
        Singleton<LevelServeOnFly>::Destroy();
}

}
}

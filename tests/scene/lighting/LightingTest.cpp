#include "scene/lighting/Lighting.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGL.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// All twenty values in storage order.
std::vector<float> Values(const Lighting& light)
{
    std::vector<float> values;
    for (const float* part : {light.globalAmbient, light.position, light.ambient, light.diffuse, light.specular})
        values.insert(values.end(), part, part + 4);
    return values;
}

const std::vector<float> kDefaults = {0.9f, 0.6f, 0.6f, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// The nineteen values of a whole file, one a line.
const char* const kWholeFile =
    "// File version\n11\n\n"
    "// Global ambient\n0.1\n0.2\n0.3\n0.4\n"
    "// Position\n0\n1\n0\n"
    "// Ambient\n0.05\n0.06\n0.07\n0.08\n"
    "// Diffuse\n0.5\n0.6\n0.7\n0.8\n"
    "// Specular\n0.25\n0.35\n0.45\n0.55\n";

class LightingTest : public ::testing::Test {
protected:
    // Loads the text as "room.lite"; what was printed goes to m_output.
    bool Load(Lighting& light, const std::string& text)
    {
        m_files.Write("room.lite", text);
        testing::internal::CaptureStdout();
        const bool loaded = light.Load("room.lite");
        m_output = testing::internal::GetCapturedStdout();
        return loaded;
    }

    SceneFiles m_files;
    std::string m_output;
};

TEST_F(LightingTest, StartsWithTheBuiltInLightSet)
{
    EXPECT_EQ(Values(Lighting()), kDefaults);
}

TEST_F(LightingTest, WholeFileReplacesEveryValueAndKeepsWZero)
{
    Lighting light;
    ASSERT_TRUE(Load(light, kWholeFile));
    EXPECT_EQ(m_output, "");
    const std::vector<float> expected = {0.1f,  0.2f,  0.3f,  0.4f, 0,    1,    0,    0,    0.05f, 0.06f,
                                         0.07f, 0.08f, 0.5f, 0.6f, 0.7f, 0.8f, 0.25f, 0.35f, 0.45f, 0.55f};
    EXPECT_EQ(Values(light), expected);
}

TEST_F(LightingTest, CutFileKeepsWhatWasReadAndReportsWhatIsMissing)
{
    // The file cut after a number of lines of kWholeFile's values; the
    // values before the cut are the file's, the rest the defaults.
    const struct { int valuesKept; int line; const char* message; } kCases[] = {
        {0, 3, "Failed to get global ambient light."},
        {2, 6, "Failed to get global ambient light."},
        {4, 8, "Failed to get light position."},
        {7, 12, "Failed to get ambient light value."},
        {11, 17, "Failed to get diffuse light value."},
        {15, 22, "Failed to get specular light value."},
        {18, 26, "Failed to get specular light value."},
    };
    // Where each file value goes among the twenty (the position has no w).
    const int kSlot[19] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const std::vector<float> file = {0.1f,  0.2f, 0.3f, 0.4f, 0,    1,     0,     0.05f, 0.06f, 0.07f,
                                     0.08f, 0.5f, 0.6f, 0.7f, 0.8f, 0.25f, 0.35f, 0.45f, 0.55f};
    const std::string whole = kWholeFile;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.valuesKept);
        // Cut just after the value's line ("// File version", "11" and a
        // blank line come first, and one comment before each group).
        size_t end = 0;
        for (int line = 0; line < c.line; ++line)
            end = whole.find('\n', end) + 1;
        Lighting light;
        EXPECT_FALSE(Load(light, whole.substr(0, end)));
        EXPECT_EQ(m_output, "room.lite, Line " + std::to_string(c.line) + ": \n" + c.message + "\n");
        std::vector<float> expected = kDefaults;
        for (int i = 0; i < c.valuesKept; ++i)
            expected[size_t(kSlot[i])] = file[size_t(i)];
        EXPECT_EQ(Values(light), expected);
    }
}

TEST_F(LightingTest, FourthPositionNumberIsTheLightsAmbientRed)
{
    // Written as if the position had a w of 0.3: every later value moves
    // one place on, and the last one is left unread.
    Lighting light;
    ASSERT_TRUE(Load(light, "11\n1\n1\n1\n1\n0\n1\n0\n0.3\n0.75\n0.2\n0.2\n1\n"
                            "1\n1\n1\n1\n0.5\n0.5\n0.5\n1\n"));
    EXPECT_EQ(m_output, "");
    EXPECT_FLOAT_EQ(light.position[3], 0.0f);
    const std::vector<float> expected = {1, 1, 1, 1, 0, 1, 0, 0, 0.3f, 0.75f, 0.2f, 0.2f, 1, 1, 1, 1, 1, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(Values(light), expected);
}

TEST_F(LightingTest, MissingOrEmptyFileIsReported)
{
    Lighting light;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(light.Load("none.lite"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "none.lite, Line 0: \nCouldn't open lighting file.\n");
    EXPECT_FALSE(Load(light, ""));
    EXPECT_NE(m_output.find("Couldn't open lighting file."), std::string::npos);
    EXPECT_EQ(Values(light), kDefaults);
}

TEST_F(LightingTest, DrawPassesColoursWithoutAlphaAndThePositionWithoutW)
{
    Lighting light;
    light.SetGlobalAmbient(0.2f, 0.2f, 0.2f, 0.5f);
    m_files.Recorder().ClearCalls();
    light.Draw();
    const std::vector<std::string> expected = {"DrawLighting(0.2,0.2,0.2,0,0,0,1,1,1,1,1,1,1,1,1)"};
    EXPECT_EQ(m_files.Recorder().Calls(), expected);

    ASSERT_TRUE(Load(light, kWholeFile));
    m_files.Recorder().ClearCalls();
    light.Draw();
    const std::vector<std::string> loaded = {
        "DrawLighting(0.1,0.2,0.3,0.05,0.06,0.07,0.5,0.6,0.7,0.25,0.35,0.45,0,1,0)"};
    EXPECT_EQ(m_files.Recorder().Calls(), loaded);
}

}
}

/*
 * Checks the configuration values: the built-in defaults, a file laid over them, and what is
 * reported when a value or file is missing. The fixture points the file root at the fresh engine's
 * own folder, so game.cfg is read from there. The engine's messages are collected in m_reports,
 * where the tests count exact lines.
 */
#include "engine/core/GameConfig.h"

#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Tovu;

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_reports));
        File::SetRoot(m_engine.Dir(), "/");
        // Takes no engine: the defaults go into the current one, which is the fixture's, since
        // members are built before SetUp runs.
        SetGameConfigDefaults();
    }
    // The root is static, so it would otherwise still point at this engine's folder in later
    // tests.
    void TearDown() override { File::SetRoot("", ""); }

    void WriteConfig(const std::string& body)
    {
        // The body needs the version header in front of it. The temporary stream is closed at the
        // end of the statement, so the text is complete before a load.
        std::ofstream(m_engine.Dir() + "/game.cfg") << "// File version\n11\n\n" << body;
    }

    int Reports(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_reports)
            count += line == text;
        return count;
    }

    FreshEngine m_engine;
    std::vector<std::string> m_reports;
};

TEST_F(GameConfigTest, DefaultsAnswerWithoutAFile)
{
    const struct { const char* key; const char* value; } kCases[] = {
        {"lighting", "y"}, {"glue", "y"}, {"max_delta_t", "0.03333"}, {"fixed_frame_rate", "30"},
        {"double-click-max-time", "0.3"}, {"fonts", "fonts.txt"}, {"title_comp", "_tkn_.comp"},
        {"num_players", "1"}, {"sell-pet", "100"}, {"lower-shop", "7000"}, {"upper-shop", "7999"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(m_engine->GetConfigValue(c.key), c.value);
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(GameConfigTest, FileOverridesDefaultsAndSetsMaximumTimeStep)
{
    // A missing file is reported but still counts as success, unlike an empty file name.
    EXPECT_TRUE(m_engine->LoadConfig("game.cfg"));  // no file yet: defaults stay
    EXPECT_EQ(Reports("Failed to load config file."), 1);
    m_engine->SetTime(1.0);
    // One second passes between the two calls, but the time step is cut to the default maximum of
    // 0.03333.
    m_engine->SetTime(2.0);
    EXPECT_NEAR(m_engine->GetDeltaTime(), 0.03333f, 1e-6);

    // The semicolon after 40 does not disturb the number.
    WriteConfig("max_delta_t 0.1\ngravity 40;\n");
    EXPECT_TRUE(m_engine->LoadConfig("game.cfg"));
    m_engine->SetTime(3.0);
    EXPECT_NEAR(m_engine->GetDeltaTime(), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(m_engine->GetConfigFloat("gravity"), 40.0f);
    // The file does not name this key, so its default stays.
    EXPECT_EQ(m_engine->GetConfigValue("lighting"), "y");
}

TEST_F(GameConfigTest, EmptyOrUnknownValueIsReportedOnEveryRead)
{
    WriteConfig("shadow\n");
    m_engine->LoadConfig("game.cfg");
    EXPECT_EQ(m_engine->GetConfigValue("shadow"), "");
    EXPECT_FLOAT_EQ(m_engine->GetConfigFloat("no-such-key"), 0.0f);
    // Read twice on purpose: the report is made per read, so two are expected below.
    EXPECT_FLOAT_EQ(m_engine->GetConfigFloat("no-such-key"), 0.0f);
    EXPECT_EQ(Reports("Missing value for shadow in game config."), 1);
    EXPECT_EQ(Reports("Missing value for no-such-key in game config."), 2);
}

TEST_F(GameConfigTest, EmptyFileNameIsRefused)
{
    EXPECT_FALSE(m_engine->LoadConfig(""));
    EXPECT_EQ(Reports("No config filename set."), 1);
}

TEST(TruncateToIntTest, WholeCountsFromConfigurationNumbers)
{
    // Converting a float outside the int range is undefined in C++, so the range must be tested
    // before the cast. The case 2000000000 is 1953125 times 1024 and therefore exact as a float,
    // so it can be compared with the int.
    const struct { const char* text; int whole; } kCases[] = {
        {"2.9", 2}, {"-2.9", -2}, {"0.5", 0}, {"2000000000", 2000000000},
        // Beyond the int range, or no number at all: nothing.
        {"3e9", 0}, {"-3e9", 0}, {"1e30", 0}, {"inf", 0}, {"-inf", 0}, {"nan", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TruncateToInt(std::strtof(c.text, nullptr)), c.whole);
    }
}

}

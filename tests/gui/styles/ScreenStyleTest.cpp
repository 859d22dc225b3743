/*
 * Checks the slot that holds the current screen style and the free functions that pass each hook
 * on to it. Styles that log into one shared list show which style was called and in what order,
 * while a count of live styles shows when the slot lets one go. Slot and list both outlive a test,
 * so the fixture empties them before and after each one.
 */
#include "gui/styles/ScreenStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

std::vector<std::string>& StyleLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

// Logs each hook with its own name, and counts the styles alive.
class LoggingStyle : public ScreenStyle {
public:
    explicit LoggingStyle(const std::string& name) : m_name(name) { ++s_alive; }
    ~LoggingStyle() override { --s_alive; }
    void DrawBg() override { Log("DrawBg"); }
    void DrawFg() override { Log("DrawFg"); }
    void Draw2dBg() override { Log("Draw2dBg"); }
    void Draw2dFg() override { Log("Draw2dFg"); }
    void Activate() override { Log("Activate"); }

    // The fixture never resets this; it returns to 0 only when the last holder of each style lets
    // go, which for the slot happens in TearDown.
    static inline int s_alive = 0;

protected:
    void Log(const char* hook) { StyleLog().push_back(m_name + " " + hook); }

private:
    std::string m_name;
};

// Installs another style from inside its background hook, and goes on
// using itself afterwards.
class ReplacingStyle : public LoggingStyle {
public:
    ReplacingStyle() : LoggingStyle("replacing") {}
    void DrawBg() override
    {
        SetScreenStyle(SharedPtr<ScreenStyle>(new LoggingStyle("next")));
        // Log reads m_name after the slot has moved on to the next style, so something must hold
        // this object until the hook returns.
        Log("DrawBg");
    }
};

class ScreenStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenStyle(SharedPtr<ScreenStyle>());
        StyleLog().clear();
    }
    void TearDown() override
    {
        SetScreenStyle(SharedPtr<ScreenStyle>());
        StyleLog().clear();
    }

    static void CallEveryHook()
    {
        // The order matters: tests compare the log with the hooks in this sequence.
        ScreenStyleDrawBg();
        ScreenStyleDrawFg();
        ScreenStyleDraw2dBg();
        ScreenStyleDraw2dFg();
        ScreenStyleActivate();
    }
};

TEST_F(ScreenStyleTest, WithoutAStyleEveryHookDoesNothing)
{
    EXPECT_FALSE(GetScreenStyle());
    CallEveryHook();
    EXPECT_TRUE(StyleLog().empty());
    // The base style's hooks do nothing either.
    SetScreenStyle(SharedPtr<ScreenStyle>(new ScreenStyle));
    CallEveryHook();
    EXPECT_TRUE(StyleLog().empty());
}

TEST_F(ScreenStyleTest, EachHookCallsTheCurrentStylesHookOfTheSameName)
{
    SetScreenStyle(SharedPtr<ScreenStyle>(new LoggingStyle("pet")));
    CallEveryHook();
    EXPECT_EQ(StyleLog(),
              (std::vector<std::string>{"pet DrawBg", "pet DrawFg", "pet Draw2dBg", "pet Draw2dFg", "pet Activate"}));
}

TEST_F(ScreenStyleTest, ANewStyleReplacesTheOldFromTheNextCallAndLetsItGo)
{
    SetScreenStyle(SharedPtr<ScreenStyle>(new LoggingStyle("old")));
    ScreenStyleDrawBg();
    SetScreenStyle(SharedPtr<ScreenStyle>(new LoggingStyle("new")));
    // Checked before any further hook call: the old style goes during the replacement itself, not
    // at the next draw.
    EXPECT_EQ(LoggingStyle::s_alive, 1);
    ScreenStyleDrawBg();
    EXPECT_EQ(StyleLog(), (std::vector<std::string>{"old DrawBg", "new DrawBg"}));
    SetScreenStyle(SharedPtr<ScreenStyle>());
    EXPECT_EQ(LoggingStyle::s_alive, 0);
}

TEST_F(ScreenStyleTest, SettingTheCurrentStyleAgainKeepsItAlive)
{
    LoggingStyle* style = new LoggingStyle("pet");
    SetScreenStyle(SharedPtr<ScreenStyle>(style));
    // Only the current-style slot holds it now.
    SetScreenStyle(GetScreenStyle());
    // This wraps the raw pointer afresh, so the new SharedPtr must join the count already held; a
    // count of its own would delete the style twice.
    SetScreenStyle(SharedPtr<ScreenStyle>(style));
    EXPECT_EQ(LoggingStyle::s_alive, 1);
    EXPECT_EQ(GetScreenStyle().GetPtr(), style);
    ScreenStyleDrawFg();
    EXPECT_EQ(StyleLog(), std::vector<std::string>{"pet DrawFg"});
}

TEST_F(ScreenStyleTest, AHookThatInstallsAnotherStyleRunsToItsEnd)
{
    SetScreenStyle(SharedPtr<ScreenStyle>(new ReplacingStyle));
    ScreenStyleDrawBg();
    // The replaced style went once its hook had returned.
    EXPECT_EQ(LoggingStyle::s_alive, 1);
    ScreenStyleDrawBg();
    // The first entry was written after the replacement, which shows the hook ran on to its last
    // line.
    EXPECT_EQ(StyleLog(), (std::vector<std::string>{"replacing DrawBg", "next DrawBg"}));
}

}
}

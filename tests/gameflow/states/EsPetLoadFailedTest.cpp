/*
 * Opens the load-failed screen in an engine and checks how the player leaves it, how long it
 * remembers the kept zoo's name, and which layouts it refuses. The fixture registers a recording
 * "pet-title" beside the screen and loads the screen once, so its tests only have to change state
 * and act. The last test uses no fixture: it loads a screen of its own from a temporary file root
 * for each bad layout.
 */
#include "gameflow/states/EsPetLoadFailed.h"

#include "foundation/core/Singleton.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The screen over the shipped layout, with a recording title to go to.
class EsPetLoadFailedTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->RegisterEngineState("pet-title", new RecordingState(&m_log, "title"));
        m_engine->RegisterEngineState(EsPetLoadFailed::kStateName, m_screen = new EsPetLoadFailed);
        // The load must succeed without printing anything; the failing loads further down are told
        // apart by what they print.
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(m_screen->Load()); }), "");
    }
    void TearDown() override
    {
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }
    bool IsShowing() const { return m_engine->GetCurrentState().GetPtr() == m_screen; }

    EsPetLoadFailed* m_screen = nullptr;   // owned by the engine
    std::vector<std::string> m_log;
};

TEST_F(EsPetLoadFailedTest, OnlyItsOkButtonLeavesAndItLeavesForTheTitle)
{
    m_engine->ChangeState(EsPetLoadFailed::kStateName, 1);
    // No time-out, and a click beside the button does nothing.
    m_engine->OnMousePos(5, 5);
    // The hundred steps of 0.04 add up to 4, so a time-out set longer than that would pass unseen.
    for (int i = 0; i < 100; ++i) {
        Step(0.04);
        m_engine->Draw();
        m_engine->Update();
    }
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_TRUE(IsShowing());
    const SharedPtr<GuiElement> ok = m_screen->GetLayout()->GetElementByName("ok-button");
    ASSERT_TRUE(ok);
    // Runs the button's command directly, so the test does not depend on where the layout places
    // the button.
    Printed([&] { ok->ExecuteCommand(); });
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-title").GetPtr());
}

TEST_F(EsPetLoadFailedTest, TheKeptZooIsToldUntilTheScreenIsLeft)
{
    // Said before the change or after it, as the opener likes.
    m_screen->SetKeptZoo("kiwi-kept-1.tovu2");
    m_engine->ChangeState(EsPetLoadFailed::kStateName, 1);
    EXPECT_EQ(m_screen->GetKeptZoo(), "kiwi-kept-1.tovu2");
    m_screen->SetKeptZoo("kiwi-kept-2.tovu2");
    EXPECT_EQ(m_screen->GetKeptZoo(), "kiwi-kept-2.tovu2");
    // Leaving empties the name, so a later showing does not start out with this one.
    Printed([&] { m_screen->GetLayout()->GetElementByName("ok-button")->ExecuteCommand(); });
    EXPECT_EQ(m_screen->GetKeptZoo(), "");
}

TEST(EsPetLoadFailedFiles, ALayoutItCannotUseFailsTheLoad)
{
    const struct {
        const char* what;
        const char* layout;   // null: no file
        const char* reason;
    } kCases[] = {
        {"no layout file", nullptr, "Failed to open file"},
        {"no ok-button", "0\n", "layout-tkn-load-failed.txt has no element \"ok-button\"."},
        {"a child without its name", "1\ngui-text-button\n", "Expected GUI element name in Layout"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own engine and empty root, so no layout written for one case can be
        // found by the next.
        FreshEngine engine;
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        if (c.layout)
            dir.Write("layout-tkn-load-failed.txt", DataFile(c.layout));
        EsPetLoadFailed screen;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = screen.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        EXPECT_NE(printed.find("Failed to load GUI for load failed"), std::string::npos) << printed;
        // Even a layout that was opened and partly read, as in the third case, is not kept after
        // the failure.
        EXPECT_EQ(screen.GetLayout(), nullptr);
    }
}

}
}

#pragma once
#include "foundation/core/SharedPtr.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiMenu.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/states/EsPetPaused.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

// The name of the current state among those the menus' tests register;
// "<none>" without a current state, "<other>" for any other.
inline std::string CurrentStateName(const SingleEngine& engine)
{
    const SharedPtr<EngineState> current = engine.GetCurrentState();
    if (!current)
        return "<none>";
    for (const char* name : {"pet-main-menu", "pet-paused", "pet-main", "options", "achievements", "pet-title",
                             "pet-demo", "choose-player", "get-name", "player-maint", "pet-list-zoos", "pet-upload"}) {
        if (engine.GetEngineState(name).GetPtr() == current.GetPtr())
            return name;
    }
    return "<other>";
}

// A main menu and a pause menu over menu files of a test's own, in a
// temporary folder that is File's root beside the item button (of a tiny
// texture) and a font of its own. A fresh engine with the built-in configuration.
// Each menu is "main" or "pause".
class MenuFileFixture {
public:
    MenuFileFixture() : m_root(m_dir.Path())
    {
        SetGameConfigDefaults();
        m_dir.Write("t.bmp", SolidBmp(2, 2, Bgr{200, 200, 200}));
        m_dir.Write("player-name-button.txt",
                    DataFile("1\nt.bmp\n1\nt.bmp\n11\n2\n0\n0\nbutton\ncheri-1.0\n1.0\n"));
        // A font "cheri-1.0" of white glyphs, 6 pixels wide.
        std::string widths = "font\n";
        for (int code = 32; code < 128; ++code)
            widths += std::to_string(code) + "=6\n";
        m_dir.Write("font-widths.txt", widths);
        m_dir.Write("font.bmp", SolidBmp(128, 64, Bgr{255, 255, 255}));
        m_dir.Write("fonts.txt", DataFile("1\ncheri-1.0\n1\nfont.bmp\nfont.bmp\n16\n8\n32\nfont-widths.txt\n"));
        m_engine->SetConfigValue("fonts", "fonts.txt");
        Printed([] { EXPECT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->RegisterEngineState(EsPetMainMenu::kStateName, m_main = new EsPetMainMenu);
        m_engine->RegisterEngineState(EsPetPaused::kStateName, m_paused = new EsPetPaused);
    }
    ~MenuFileFixture()
    {
        Singleton<FontManager>::Destroy();
        ClearSceneCaches();
    }
    MenuFileFixture(const MenuFileFixture&) = delete;
    MenuFileFixture& operator=(const MenuFileFixture&) = delete;

    static const char* StateName(const std::string& menu)
    {
        return menu == "main" ? EsPetMainMenu::kStateName : EsPetPaused::kStateName;
    }
    // The menu file of the menu, holding the lines after its version line.
    void WriteMenu(const std::string& menu, const std::string& lines) const
    {
        m_dir.Write(menu == "main" ? "pet-main-menu.txt" : "pet-pause-menu.txt", DataFile(lines));
    }
    bool LoadMenu(const std::string& menu) { return State(menu)->Load(); }
    GuiMenu* Menu(const std::string& menu) const
    {
        return menu == "main" ? m_main->GetMenu() : m_paused->GetMenu();
    }
    void Open(const std::string& menu)
    {
        Printed([&] { m_engine->ChangeState(StateName(menu), 1); });
    }
    SingleEngine* Engine() const { return m_engine.operator->(); }

private:
    EngineState* State(const std::string& menu) const
    {
        return menu == "main" ? static_cast<EngineState*>(m_main) : m_paused;
    }

    FreshEngine m_engine;
    TestTempDir m_dir;
    ScopedFileRoot m_root;
    EsPetMainMenu* m_main = nullptr;   // owned by the engine
    EsPetPaused* m_paused = nullptr;   // owned by the engine
};

}

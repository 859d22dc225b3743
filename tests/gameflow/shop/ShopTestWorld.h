#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/shop/EsPetShop.h"
#include "gameflow/states/EsPetMain.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// Writes the name of each effect played, without the file root.
class ShopSounds : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float volume) override
    {
        (void)volume;
        played.push_back(name.substr(name.rfind('/') + 1));
        return true;
    }
    std::vector<std::string> played;
};

// The shop's item file of the text given (after the version), read into
// the shop as its items; what the reading printed.
inline std::string LoadShopItems(EsPetShop& shop, const std::string& lines, bool* isLoaded = nullptr)
{
    return Printed([&] {
        File file(true, File::kImplMemory);
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(DataFile(lines));
        file.OpenRead(EsPetShop::kItemFile, false, false);
        const bool isRead = shop.LoadItems(file);
        if (isLoaded)
            *isLoaded = isRead;
    });
}

// One item's record for an item file: a game object of the type and
// record bought with the id -1 (a free one of the shop's range) in room 0.
inline std::string GameObjectItem(const std::string& name, int cost, const std::string& type,
                                  const std::string& record)
{
    return name + "\n" + name + " for your zoo\n" + "rock.comp\n" + std::to_string(cost) +
           "\n1\n1\ngame_objects\n-1\n" + type + "\n0\n" + record + "end\n0\n";
}

// A rock's own record: its placement and solid.
inline std::string RockRecord()
{
    return "-4\n0\n6\n0\n0\n0\nrock.comp\n";
}

// A running zoo to shop from: a fresh engine (with a save folder of its
// own) and a recording renderer in a 640 by 480 picture, the build's data
// archive with its characters and fonts loaded and the shipped
// configuration, the zoo-play state started on a new game of player
// "name1" ("level0.tovu2") through the start screen, its opening notes
// cleared, and a shop of the test's own registered as "pet-shop" and
// loaded as start-up loads it. Sounds are recorded. Everything is put
// back afterwards.
class ShopTestWorld : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kFrameSeconds = 1.0 / 32;

    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ResetZooPlay();
        SetGameConfigDefaults();
        ASSERT_TRUE(m_engine->LoadConfig(DemoBuildDir() + "/game.cfg"));
        PetCamera::ResetSharedSettings();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        ASSERT_TRUE(LoadDataFonts());
        m_engine->SetViewport(kWidth, kHeight);
        m_engine->SetSoundPlayer(m_sounds);
        m_engine->RegisterEngineState(kZooPlayStateName, m_zoo = new EsPetMain);
        bool isStarted = false;
        const std::string printed = Printed([&] {
            isStarted = m_zoo->Load() && StartNewZoo([] { AdvanceEngineTime(kFrameSeconds); });
        });
        ASSERT_TRUE(isStarted) << printed;
        m_engine->RegisterEngineState(EsPetShop::kStateName, m_shop = new EsPetShop);
        bool isLoaded = false;
        const std::string loading = Printed([&] { isLoaded = m_shop->Load(); });
        ASSERT_TRUE(isLoaded) << loading;
        ASSERT_EQ(loading, "");
        Frames(4);
        Box()->Clear();
        MouseX = -1000;
        MouseY = -1000;
        LeftButtonDown = false;
        m_sounds->played.clear();
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        ResetZooPlay();
        ReleaseZooOverlay();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        MouseX = 0;
        MouseY = 0;
        LeftButtonDown = false;
    }

    Tutorial* Box() const { return Singleton<Tutorial>::Instance(); }
    PetPlayer* Keeper() const { return GetPetPlayer(); }
    PetPlayerInfo* Progress() const { return dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)); }
    const std::vector<std::string>& Played() const { return m_sounds->played; }
    bool IsInShop() const { return m_engine->GetCurrentState().GetPtr() == m_shop; }
    bool IsInZoo() const { return m_engine->GetCurrentState().GetPtr() == m_zoo; }

    // Frames of the program: the engine's time a fixed step on, its
    // drawing and its update.
    void Frames(int count)
    {
        Printed([&] {
            for (int i = 0; i < count; ++i) {
                AdvanceEngineTime(kFrameSeconds);
                m_engine->Draw();
                m_engine->Update();
            }
        });
    }

    // The keeper walks in through the doorway: the shop is current, as the
    // doorway's fade leaves it. What that printed.
    std::string EnterShop() { return Printed([&] { m_engine->ChangeState(EsPetShop::kStateName, 1); }); }

    // A player's click on the middle of the named button of the layout:
    // the mouse over it, a frame that sees it there (a note that the frame
    // brings up is read and closed first, as the player must), the button
    // down and, a frame later, up.
    void Click(GuiLayout* layout, const char* name)
    {
        ASSERT_NE(layout, nullptr);
        const SharedPtr<GuiElement> button = layout->GetElementByName(name);
        ASSERT_TRUE(button) << name;
        float top = 0;
        float left = 0;
        button->GetAbsPos(top, left);
        double fromLeft = 0;
        double fromTop = 0;
        OverlayCellInPicture(top + button->GetHeight() / 2, left + button->GetWidth() / 2, fromLeft, fromTop);
        const PictureRect picture = m_engine->GetPicture();
        Printed([&] {
            m_engine->OnMousePos(picture.x + int(std::lround(fromLeft * picture.width)),
                                 picture.TopIn(kHeight) + int(std::lround(fromTop * picture.height)));
        });
        Frames(1);
        if (Box()->IsVisible()) {
            Box()->Clear();
            Frames(1);
        }
        Printed([&] { m_engine->OnMouseButton(true, false, false); });
        Frames(1);
        Printed([&] { m_engine->OnMouseButton(false, false, false); });
    }
    void ClickShop(const char* name) { Click(m_shop->GetShopLayout(), name); }
    void ClickConfirm(const char* name) { Click(m_shop->GetConfirmLayout(), name); }

    // The text the tutorial box took last; empty for none.
    std::string LastShown() const
    {
        const std::vector<std::string>& shown = Box()->GetShownTexts();
        return shown.empty() ? "" : shown.back();
    }
    // How many of the texts the tutorial box took are the text.
    int TimesShown(const std::string& text) const
    {
        const std::vector<std::string>& shown = Box()->GetShownTexts();
        return int(std::count(shown.begin(), shown.end(), text));
    }

    // Player 0's zoo saved, and the zoo file's text.
    std::string SavedZoo()
    {
        bool isSaved = false;
        Printed([&] { isSaved = SaveGame(); });
        EXPECT_TRUE(isSaved);
        std::ifstream in(Progress()->GetZooFileName(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    FreshEngine m_engine;
    SharedPtr<ShopSounds> m_sounds{new ShopSounds};
    EsPetMain* m_zoo = nullptr;  // owned by the engine
    EsPetShop* m_shop = nullptr;  // owned by the engine
};

}

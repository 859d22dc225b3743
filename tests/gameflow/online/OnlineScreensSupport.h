#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gameflow/online/EsPetListOnlineZoos.h"
#include "gameflow/online/EsPetUpload.h"
#include "gameflow/states/EsPetLoadFailed.h"
#include "tests/gameflow/online/OnlineZooSupport.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Tovu {

// The online screens over the shipped data (their button files, the
// letters, the string table) beside player 0's running first zoo and the
// zoo test server with that zoo published as zoo 17 "kiwi": the real zoo
// list, upload and load-failed screens registered under their names, and
// recording states for the screens they lead to (the zoo, the main menu,
// the pause menu, the title).
class OnlineScreens : public PetOnlineZoo {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PetOnlineZoo::SetUp());
        m_engine->SetViewport(640, 480);
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_zooList = new EsPetListOnlineZoos;
        m_engine->RegisterEngineState(kZooListStateName, m_zooList.GetPtr());
        m_upload = new EsPetUpload;
        m_engine->RegisterEngineState(kUploadStateName, m_upload.GetPtr());
        m_loadFailed = new EsPetLoadFailed;
        m_engine->RegisterEngineState(EsPetLoadFailed::kStateName, m_loadFailed.GetPtr());
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(m_loadFailed->Load()); }), "");
        for (const char* name : {"pet-main-menu", "pet-paused", "pet-title"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
    }
    void TearDown() override
    {
        Singleton<FontManager>::Destroy();
        PetOnlineZoo::TearDown();
    }

    // The name of the current state among those registered here.
    std::string Current() const
    {
        const SharedPtr<EngineState> current = m_engine->GetCurrentState();
        for (const char* name : {kZooListStateName, kUploadStateName, "pet-load-failed", "pet-main",
                                 "pet-main-menu", "pet-paused", "pet-title"}) {
            if (current && m_engine->GetEngineState(name).GetPtr() == current.GetPtr())
                return name;
        }
        return current ? "<other>" : "<none>";
    }
    void Enter(const char* state)
    {
        Printed([&] { m_engine->ChangeState(state, 1); });
    }
    // Frames of the program dt seconds long (below the engine's largest
    // step), as the game runs them; what they printed.
    std::string Frames(int count, double dt = 0.025)
    {
        return Printed([&] {
            for (int i = 0; i < count; ++i) {
                m_time += dt;
                m_engine->SetTime(m_time);
                m_engine->Draw();
                m_engine->Update();
            }
        });
    }
    // Frames in step with the clock on the wall, as the game runs them while
    // it waits for the zoo server, until done holds; false after limitMs.
    // What they printed is kept in m_printed.
    template <typename Done>
    bool RealFramesUntil(Done done, int limitMs = 8000)
    {
        bool isDone = false;
        auto last = std::chrono::steady_clock::now();
        m_printed = Printed([&] {
            isDone = WaitUntil(
                [&] {
                    const auto now = std::chrono::steady_clock::now();
                    m_time += std::chrono::duration<double>(now - last).count();
                    last = now;
                    m_engine->SetTime(m_time);
                    m_engine->Draw();
                    m_engine->Update();
                    return done();
                },
                limitMs);
        });
        return isDone;
    }
    // Frames until the client holds no request.
    bool FramesUntilSettled(int limitMs = 8000)
    {
        return RealFramesUntil([] { return Online()->GetRequests().GetNumReqs() == 0; }, limitMs);
    }
    // The zoos id, id + 1, ... published under the names "keeper <id>".
    void PublishFrom(int id, int count)
    {
        for (int i = 0; i < count; ++i)
            m_server.Publish(id + i, "keeper " + std::to_string(id + i), m_zooText);
    }

    // The zoo list's zoo tile i and its button; null when there is none.
    GuiSendable* Tile(int i) const
    {
        return m_zooList->GetZooMenu() ? m_zooList->GetTile(i) : nullptr;
    }
    GuiTextButton* ZooButton(int i) const
    {
        GuiSendable* tile = Tile(i);
        return tile ? dynamic_cast<GuiTextButton*>(tile->GetChild(0).GetPtr()) : nullptr;
    }
    // The screen's buttons: 0 back, 1 the page before, 2 the next page.
    GuiElement* ScreenButton(int i) const
    {
        GuiComposite* screen = m_zooList->GetScreen();
        return screen ? screen->GetChild(i).GetPtr() : nullptr;
    }
    void Press(GuiElement* element)
    {
        ASSERT_NE(element, nullptr);
        Printed([&] { element->ExecuteCommand(); });
    }
    // The zoo tiles in their places on the page: in the list's column
    // (within the step by which a slide may overshoot it), above the row
    // the tiles off the page wait on.
    std::vector<int> ZoosShown() const
    {
        std::vector<int> shown;
        for (int i = 0; i < m_zooList->GetNumZoos(); ++i) {
            float top = 0;
            float left = 0;
            Tile(i)->GetLocalPos(top, left);
            if (top < 10.0f && left > -3.0f && left < 3.0f)
                shown.push_back(i);
        }
        return shown;
    }
    std::vector<std::string> SaveFolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(GetSaveDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    SharedPtr<EsPetListOnlineZoos> m_zooList;
    SharedPtr<EsPetUpload> m_upload;
    SharedPtr<EsPetLoadFailed> m_loadFailed;
    double m_time = 0.0;
    std::string m_printed;
};

}

#include "gameflow/states/EsPetMainMenu.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "gui/containers/GuiMenu.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/online/ZooListScreen.h"
#include "gameflow/states/PetMenu.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetMainMenu::kStateName, new EsPetMainMenu), true);

constexpr const char* kMenuFile = "pet-main-menu.txt";
constexpr const char* kDemoState = "pet-demo";
constexpr float kMenuTop = 4.0f;
constexpr float kFlightSeconds = 0.25f;
constexpr float kFlightDelayPerItem = 0.1f;
constexpr float kIdleSeconds = 20.0f;
constexpr float kVersionColumn = 22.0f;
constexpr float kVersionRow = 0.0f;
constexpr const char* kVersion = "v.1.0";

// Settings are read once, as the program first needs them.
float MenuLeft()
{
    static const float s_left = Engine()->GetConfigFloat("vant_choose_button_x1");
    return s_left;
}

float ItemSpacing()
{
    static const float s_spacing = Engine()->GetConfigFloat("vant_choose_button_h_space");
    return s_spacing;
}

const std::string& OpeningSound()
{
    static const std::string s_sound = Engine()->GetConfigValue("portal");
    return s_sound;
}

// A game of one player: the player choice, or the name entry of the first
// player while the roster holds no name.
void StartGame()
{
    SingleEngine* engine = Engine();
    if (auto* choose = dynamic_cast<EngineStateChoosePlayer*>(
            engine->GetEngineState(EngineStateChoosePlayer::kStateName).GetPtr()))
        choose->SetNumPlayers(1);
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    if (roster->GetNumNames() > 0) {
        engine->ChangeState(EngineStateChoosePlayer::kStateName, 1);
        return;
    }
    // The name entry starts each activation at player 0; the index is set
    // once it shows.
    engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
    if (auto* getName = dynamic_cast<EngineStateGetPlayerName*>(
            engine->GetEngineState(EngineStateGetPlayerName::kStateName).GetPtr()))
        getName->SetPlayerIndex(0);
}

void OpenPlayerNames()
{
    Engine()->ChangeState(EngineStatePlayerMaint::kStateName, 1);
}

void OpenOptions()
{
    if (const SharedPtr<EngineState> options = Engine()->GetEngineState(EngineStateOptions::kStateName))
        options->SetNextState(EsPetMainMenu::kStateName);
    Engine()->ChangeState(EngineStateOptions::kStateName, 1);
}

void Quit()
{
    RequestQuit();
}

void OpenZooList()
{
    Engine()->ChangeState(kZooListStateName, 1);
}

}

EsPetMainMenu::EsPetMainMenu() = default;

EsPetMainMenu::~EsPetMainMenu() = default;

bool EsPetMainMenu::Load()
{
    SingleEngine* engine = Engine();
    m_menu = LoadPetMenu(kMenuFile, "Main menu", engine->GetConfigFloat("vant_choose_button_w"),
                         engine->GetConfigFloat("vant_choose_button_h"), {&StartGame, &OpenPlayerNames, &OpenOptions, &Quit, &OpenZooList});
    if (!m_menu)
        return false;
    m_menu->SetLocalPos(kMenuTop, MenuLeft());
    return true;
}

void EsPetMainMenu::SetActive(bool active)
{
    std::printf("MAIN MENU!! active: %d\n", active ? 1 : 0);
    EngineStateText::SetActive(active);
    if (!active)
        return;
    SingleEngine* engine = Engine();
    engine->PlayWav(OpeningSound(), 1.0f);
    if (m_menu)
        FlyPetMenuIn(*m_menu, ItemSpacing(), kFlightSeconds, kFlightDelayPerItem);
    // A player chosen before, or the demo's, is not kept for the next game.
    engine->GetGameState()->ClearPlayers();
    SetTimeLimit(kIdleSeconds);
    SetElapsedTime(0.0f);
}

void EsPetMainMenu::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EsPetMainMenu::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (m_menu)
        m_menu->Render();
    if (TextWriter* writer = TextWriter::Get())
        writer->PrintNoShadow(kVersionColumn, kVersionRow, kVersion);
    ScreenStyleDraw2dFg();
}

void EsPetMainMenu::OnMousePos(int x, int y)
{
    if (m_menu)
        m_menu->OnMousePos(x, y);
}

void EsPetMainMenu::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_menu)
        m_menu->OnMouseButton(down, ctrl, shift);
}

void EsPetMainMenu::OnTimeout()
{
    // The count starts again, so that the time-out is not met on every
    // frame while the change cannot happen: during a fade, or while the
    // demo is not registered (the menu then stays, unchanged and silent).
    SetElapsedTime(0.0f);
    if (Engine()->GetEngineState(kDemoState))
        Engine()->ChangeState(kDemoState, 1);
}

}

/*
 * Offers the main choices as a centred column of buttons, each bound to a plain function that
 * changes the state or quits. Load makes the buttons from a table and reads their size, spacing
 * and two permissions from the configuration. Activation gives the column its rows, leaving out
 * what is not permitted, and Draw2d renders the same selection. The functions prepare the target
 * screen, found by name, around the change of state.
 */
#include "gui/screens/EsMainMenu.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "gui/buttons/GuiButton.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/EngineStatePlayerMaint.h"

#include <cstdio>
#include <string>

namespace Tovu {

namespace {

constexpr float kCentreColumn = 12.5f;

template <class Screen>
Screen* FindScreen(const char* name)
{
    return dynamic_cast<Screen*>(Engine()->GetEngineState(name).GetPtr());
}

// A new game on the choose-player screen; with one player and an empty
// roster straight on the name entry instead.
void StartGame(int numPlayers)
{
    // Set before the change, and even when the name entry comes first, so that the choose-player
    // screen already has the count whenever it is reached.
    if (auto* choose = FindScreen<EngineStateChoosePlayer>(EngineStateChoosePlayer::kStateName))
        choose->SetNumPlayers(numPlayers);
    if (numPlayers == 1) {
        PlayerNames* roster = Singleton<PlayerNames>::Instance();
        // Loaded before counting, so that the test goes by the roster file. One player with no
        // names goes to the name entry; one player with three names, or two players with none,
        // goes to the choose-player screen.
        roster->Load();
        if (roster->GetNumNames() == 0) {
            ChangeStateIfRegistered(EngineStateGetPlayerName::kStateName);
            // After the change: the name entry starts each visit at player 0.
            if (auto* getName = FindScreen<EngineStateGetPlayerName>(EngineStateGetPlayerName::kStateName))
                getName->SetPlayerIndex(0);
            return;
        }
    }
    ChangeStateIfRegistered(EngineStateChoosePlayer::kStateName);
}

void StartOnePlayerGame()
{
    StartGame(1);
}

void StartTwoPlayerGame()
{
    StartGame(2);
}

void OpenOptions()
{
    // Tells the options screen to come back to this menu; it has to be set before that screen
    // takes over.
    if (SharedPtr<EngineState> options = Engine()->GetEngineState(EngineStateOptions::kStateName))
        options->SetNextState(EsMainMenu::kMainMenuStateName);
    ChangeStateIfRegistered(EngineStateOptions::kStateName);
}

void OpenPlayerList()
{
    ChangeStateIfRegistered(EngineStatePlayerMaint::kStateName);
}

// An entry's place in the table decides its button, because Load uses one index for both the table
// and m_buttons.
struct ButtonSpec {
    const char* fileKey;    // the configuration key naming the file, or null
    const char* fileName;   // the file itself when there is no key
    GuiElement::CommandFunc action;
    const char* failure;
};

// In the order of EsMainMenu::Button.
const ButtonSpec kButtonSpecs[EsMainMenu::kNumButtons] = {
    {"lusk_1p_button", nullptr, StartOnePlayerGame, "Failed to load one player button."},
    {"lusk_2p_button", nullptr, StartTwoPlayerGame, "Failed to load two player button."},
    {"vant_prac_button", nullptr, StartOnePlayerGame, "Failed to load one player practise button."},
    {"vant_2p_online_button", nullptr, StartTwoPlayerGame, "Failed to load two player online button."},
    {"menu_quit_button", nullptr, RequestQuit, "Failed to load menu quit button."},
    {nullptr, "menu-options-button.txt", OpenOptions, "Failed to load main menu options button"},
    {nullptr, "menu-edit-names-button.txt", OpenPlayerList, "Failed to load main menu edit names button"},
};

}

EsMainMenu::EsMainMenu() = default;

EsMainMenu::~EsMainMenu() = default;

bool EsMainMenu::Load()
{
    SingleEngine* engine = Engine();
    // Loaded as every text screen's background is, but not drawn.
    if (!m_background.Load(engine->GetConfigValue("title_bg"), ""))
        return false;
    const float width = engine->GetConfigFloat("vant_main_button_w");
    const float height = engine->GetConfigFloat("vant_main_button_h");
    // A width of 9 gives 12.5 - 4.5 = 8, so the button spans columns 8 to 17.
    const float left = kCentreColumn - width / 2.0f;
    m_spacing = engine->GetConfigFloat("vant_main_button_h_space");
    m_firstRow = engine->GetConfigFloat("lusk_gs_b_y");
    // Only an exact "y" permits the button; "Y", "yes" or an empty value leaves it out.
    m_isTwoPlayerAllowed = engine->GetConfigValue("two-player-allowed") == "y";
    m_isOnlineAllowed = engine->GetConfigValue("two-player-online-allowed") == "y";

    for (int i = 0; i < kNumButtons; ++i) {
        const ButtonSpec& spec = kButtonSpecs[i];
        SharedPtr<GuiElement> button(new GuiButton);
        // The key wins when there is one. An entry needs at least one of the two, since a string
        // cannot be made from a null pointer.
        const std::string file = spec.fileKey ? engine->GetConfigValue(spec.fileKey) : spec.fileName;
        if (!button->OpenAndLoad(file)) {
            std::printf("%s\n", spec.failure);
            // Buttons made before the failure stay in m_buttons and the later ones are null, which
            // is why the other methods test each pointer.
            return false;
        }
        button->SetSize(width, height);
        // The top of 0 is provisional for the column's buttons: SetActive gives them their rows
        // and keeps this left edge.
        button->SetLocalPos(0.0f, left);
        button->SetCommandFunc(spec.action);
        m_buttons[i] = button;
    }
    // Practise is not part of the column in SetActive, so its row is settled here.
    m_buttons[Practise]->SetLocalPos(m_firstRow, left);
    return true;
}

void EsMainMenu::SetActive(bool active)
{
    if (!active) {
        EngineStateText::SetActive(active);
        return;
    }
    SingleEngine* engine = Engine();
    engine->PlaySong(engine->GetConfigValue("menu_song"));
    // Entering does not go through the base's SetActive, so the clock and the light are reset
    // here.
    SetElapsedTime(0.0f);
    SetTimeLimit(kTimeout);
    m_light.Reset();

    // The column starts one row below the practise button's row and moves up
    // by half a row for each optional button shown, so that it stays centred.
    float row = m_firstRow + m_spacing;
    // With a first row of 5 and a spacing of 2, four buttons start at 7 and end at 13; with both
    // optional ones, six start at 5 and end at 15. The middle is 10 either way.
    if (m_isTwoPlayerAllowed)
        row -= m_spacing / 2.0f;
    if (m_isOnlineAllowed)
        row -= m_spacing / 2.0f;
    const Button column[] = {OnePlayer, TwoPlayers, TwoPlayersOnline, Options, EditNames, Quit};
    for (const Button button : column) {
        // Skipped before the row advances, so a missing button leaves no gap in the column.
        if ((button == TwoPlayers && !m_isTwoPlayerAllowed) || (button == TwoPlayersOnline && !m_isOnlineAllowed))
            continue;
        if (!m_buttons[button])
            continue;
        float top = 0.0f;
        float left = 0.0f;
        // Read back only to keep the left edge; the old top is overwritten.
        m_buttons[button]->GetLocalPos(top, left);
        m_buttons[button]->SetLocalPos(row, left);
        row += m_spacing;
    }
}

// Sets up the view and light but draws neither the background nor a text, and unlike the base's
// Draw it adds nothing to the elapsed time.
void EsMainMenu::Draw()
{
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    TovuGL::PopMatrix();
}

void EsMainMenu::Draw2d()
{
    const Button drawn[] = {OnePlayer, TwoPlayers, TwoPlayersOnline, Quit, Options, EditNames};
    for (const Button button : drawn) {
        // Must stay the same test as in SetActive: a button skipped there has no row and would be
        // drawn at the top of 0 from Load.
        if ((button == TwoPlayers && !m_isTwoPlayerAllowed) || (button == TwoPlayersOnline && !m_isOnlineAllowed))
            continue;
        if (m_buttons[button])
            m_buttons[button]->Render();
    }
}

void EsMainMenu::OnMouseButton(bool down, bool, bool)
{
    // This order is neither that of the column nor that of drawing. The loop does not stop at a
    // button that reacts, so the rest still get the event after a change of state.
    const Button order[] = {Quit, OnePlayer, TwoPlayers, Practise, TwoPlayersOnline, Options, EditNames};
    for (const Button button : order) {
        // Held here: a click that leaves the menu must not let the button
        // go in the middle of its own handling.
        const SharedPtr<GuiElement> element = m_buttons[button];
        if (element)
            element->OnMouseButton(down, false, false);
    }
}

void EsMainMenu::OnButton1(bool) {}

void EsMainMenu::OnTimeout()
{
    // The clock restarts on each activation, so every visit has the full kTimeout before the title
    // comes back.
    ChangeStateIfRegistered(kTitleStateName);
}

}

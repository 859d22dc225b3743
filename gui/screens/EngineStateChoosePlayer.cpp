/*
 * Lets each player of a new game choose a name. SetNumPlayers must come first: it makes the player
 * records and resets the turn, and until then OnPlayerSelected ignores clicks. A click on a name
 * button runs PlayerSelectCommand, which finds the registered screen and calls OnPlayerSelected.
 * That either names the current player and moves to the next turn or the done state, or hands the
 * player to the name-entry screen. m_currentPlayer and m_chosen carry the turn between these
 * calls, and LayOutButtons uses both to decide which buttons are enabled.
 */
#include "gui/screens/EngineStateChoosePlayer.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiSendable.h"
#include "gui/players/PlayerNames.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/PlayerNameText.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"

#include <algorithm>

namespace Tovu {

namespace {

// The comma expression registers the screen during static initialisation and then yields true; the
// variable exists only to make that call happen.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStateChoosePlayer::kStateName,
                                                               new EngineStateChoosePlayer),
     true);

constexpr const char* kBackButtonFile = "choose-player-cancel-button.txt";
constexpr const char* kNameButtonFile = "player-name-button.txt";
constexpr const char* kNewNameText = "new name";
constexpr float kHeadingRow = 1.0f;
// The buttons start below the screen and arrive one after another.
constexpr float kFlightStartTop = 20.0f;
constexpr float kFlightSeconds = 0.1f;
constexpr float kFlightDelayPerButton = 0.1f;
// The first row of buttons.
constexpr float kFirstRowTop = 3.0f;

// The buttons' place and size, read once, as the program first needs them.
struct ButtonLayout {
    float left;
    float width;
    float height;
    float spacing;
};

const ButtonLayout& Layout()
{
    static const ButtonLayout s_layout{Engine()->GetConfigFloat("vant_choose_button_x1"),
                                       Engine()->GetConfigFloat("vant_choose_button_w"),
                                       Engine()->GetConfigFloat("vant_choose_button_h"),
                                       Engine()->GetConfigFloat("vant_choose_button_h_space")};
    return s_layout;
}

// A function-local static is built at its first use, so static initialisers elsewhere can set the
// state whatever order the source files are initialised in.
std::string& DoneState()
{
    static std::string s_name;
    return s_name;
}

std::string& BackState()
{
    static std::string s_name;
    return s_name;
}

void GoToBackState()
{
    ChangeStateIfRegistered(BackState());
}

}

EngineStateChoosePlayer::EngineStateChoosePlayer() = default;

EngineStateChoosePlayer::~EngineStateChoosePlayer() = default;

void EngineStateChoosePlayer::SetDoneState(const std::string& name)
{
    DoneState() = name;
}

const std::string& EngineStateChoosePlayer::GetDoneState()
{
    return DoneState();
}

void EngineStateChoosePlayer::SetBackState(const std::string& name)
{
    BackState() = name;
}

const std::string& EngineStateChoosePlayer::GetBackState()
{
    return BackState();
}

bool EngineStateChoosePlayer::Load()
{
    SingleEngine* engine = Engine();
    if (!m_background.Load(engine->GetConfigValue("file_bg"), "")) {
        engine->ReportError("Failed to load bg for Choose Player state.");
        return false;
    }
    const ButtonLayout& layout = Layout();
    Font* font = GetGameFont();

    SharedPtr<GuiTextButton> back(new GuiTextButton);
    back->SetFont(font);
    if (!back->OpenAndLoad(kBackButtonFile)) {
        engine->ReportError("Failed to load back button in choose player state");
        return false;
    }
    back->SetSize(layout.width, layout.height);
    // One row below the name buttons: they take rows 0 to 3, and this one gets 4 * spacing + 3.
    back->SetLocalPos(float(kNumButtons) * layout.spacing + kFirstRowTop, layout.left);
    back->SetCommandFunc(GoToBackState);
    SharedPtr<GuiSendable> backSendable(new GuiSendable);
    backSendable->AddChild(back);
    m_backButton = backSendable;

    // Emptying the list lets Load run again without doubling the buttons.
    m_buttons.clear();
    for (int n = 0; n < kNumButtons; ++n) {
        SharedPtr<GuiTextButton> button(new GuiTextButton);
        button->SetFont(font);
        if (!button->OpenAndLoad(kNameButtonFile)) {
            engine->ReportError("Failed to load player button in choose player state");
            return false;
        }
        button->SetSize(layout.width, layout.height);
        // The command carries the button's position in m_buttons, which OnPlayerSelected uses as
        // its index, so the two must stay in step.
        button->SetCommand(new PlayerSelectCommand(n));
        PlayerButton entry;
        entry.sendable = new GuiSendable;
        entry.sendable->AddChild(button);
        entry.button = button.GetPtr();
        entry.name = "New name " + std::to_string(n + 1);
        m_buttons.push_back(entry);
    }
    return true;
}

void EngineStateChoosePlayer::SetActive(bool active)
{
    // Returns before the base call, so the base class is not told of a deactivation.
    if (!active)
        return;
    EngineStateText::SetActive(active);
    LayOutButtons();
}

// Runs at each activation and again between two turns. With two names in the roster, buttons 0 and
// 1 show them, button 2 offers a new name and button 3 is disabled. With four or more names, the
// first four fill the buttons and no new-name button is left.
void EngineStateChoosePlayer::LayOutButtons()
{
    ScreenStyleActivate();
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    const int numButtons = static_cast<int>(m_buttons.size());
    const int numNames = std::min(roster->GetNumNames(), numButtons);
    for (PlayerButton& entry : m_buttons)
        entry.name = kNewNameText;
    for (int i = 0; i < numNames; ++i) {
        m_buttons[size_t(i)].name = roster->GetName(i);
        m_buttons[size_t(i)].sendable->SetEnabled(true);
    }
    if (numNames < numButtons) {
        m_buttons[size_t(numNames)].sendable->SetEnabled(true);
        for (int i = numNames + 1; i < numButtons; ++i)
            m_buttons[size_t(i)].sendable->SetEnabled(false);
    }
    // m_chosen survives from one game to the next, so the test of m_currentPlayer keeps an old
    // choice from disabling a button for the first player.
    if (m_currentPlayer > 0 && m_chosen >= 0 && m_chosen < numButtons)
        m_buttons[size_t(m_chosen)].sendable->SetEnabled(false);

    const ButtonLayout& layout = Layout();
    for (int j = 0; j < numButtons; ++j) {
        PlayerButton& entry = m_buttons[size_t(j)];
        entry.button->SetText(entry.name);
        entry.sendable->SetLocalPos(kFlightStartTop, layout.left);
        // SendTo takes left before top, the reverse of SetLocalPos. The last argument grows from
        // 0.1 for button 0 to 0.4 for button 3, which staggers the arrivals.
        entry.sendable->SendTo(layout.left, float(j) * layout.spacing + kFirstRowTop,
                               kFlightSeconds + kFlightDelayPerButton * float(j));
    }
}

void EngineStateChoosePlayer::SetNumPlayers(int count)
{
    SetUpNewGamePlayers(count);
    // Any count but two sets up one player, and the screen asks as many
    // players as were set up.
    m_numPlayers = count == 2 ? 2 : 1;
    m_currentPlayer = 0;
    // The cast gives null when no such screen is registered under that name; the new game is then
    // still set up here.
    auto* getName = dynamic_cast<EngineStateGetPlayerName*>(
        Engine()->GetEngineState(EngineStateGetPlayerName::kStateName).GetPtr());
    if (getName)
        getName->SetNumPlayers(m_numPlayers);
}

void EngineStateChoosePlayer::OnPlayerSelected(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    GameState* game = Engine()->GetGameState();
    // Every player has chosen already, or the game was not set up.
    if (m_currentPlayer >= m_numPlayers || m_currentPlayer >= game->GetNumPlayers())
        return;
    // Must be set before LayOutButtons runs below, which disables this button for the next player.
    m_chosen = index;
    // The roster's names come first on the buttons, so an index below their number is a name and
    // the one after them is the new-name button. With two names, 0 and 1 name the player and 2
    // opens the name screen.
    if (index < Singleton<PlayerNames>::Instance()->GetNumNames()) {
        game->GetPlayer(m_currentPlayer)->SetName(m_buttons[size_t(index)].name);
        // The turn moves on before the test: in a two-player game the first choice makes it 1 and
        // lays the buttons out again, the second makes it 2 and leaves the screen.
        ++m_currentPlayer;
        if (m_currentPlayer < m_numPlayers)
            LayOutButtons();
        else
            ChangeStateIfRegistered(GetDoneState());
        return;
    }
    auto* getName = dynamic_cast<EngineStateGetPlayerName*>(
        Engine()->GetEngineState(EngineStateGetPlayerName::kStateName).GetPtr());
    if (!getName)
        return;
    // Advanced before leaving, so the next activation of this screen lays the buttons out for the
    // following player. The player still to be named is therefore m_currentPlayer - 1.
    ++m_currentPlayer;
    ChangeStateIfRegistered(EngineStateGetPlayerName::kStateName);
    // The name screen starts each visit at player 0.
    getName->SetPlayerIndex(m_currentPlayer - 1);
}

std::string EngineStateChoosePlayer::GetHeading() const
{
    // Players count from 0 in the code and from 1 in the heading.
    return FillNumberPlaceholder(Localise("$$$66"), m_currentPlayer + 1);
}

void EngineStateChoosePlayer::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EngineStateChoosePlayer::Draw2d()
{
    ScreenStyleDraw2dBg();
    // The blend state is saved here and restored by PopAttrib, so the back button and the
    // foreground are drawn with the state found on entry.
    TovuGL::PushAttrib(TovuGL::Blend);
    TovuGL::SetAlphaBlend();
    TovuGL::Enable(TovuGL::Blend);
    if (TextWriter* writer = TextWriter::Get())
        writer->PrintCentre(kHeadingRow, GetHeading());
    for (PlayerButton& entry : m_buttons)
        entry.sendable->Render();
    TovuGL::PopAttrib();
    if (m_backButton)
        m_backButton->Render();
    ScreenStyleDraw2dFg();
}

void EngineStateChoosePlayer::OnMouseButton(bool down, bool, bool)
{
    if (m_backButton)
        m_backButton->OnMouseButton(down, false, false);
    // A choice may lay the buttons out again for the next player; the
    // buttons themselves stay, so going on with the others is safe.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].sendable->OnMouseButton(down, false, false);
}

void EngineStateChoosePlayer::OnButton1(bool) {}

// Looks the screen up by its state name at each click instead of holding a pointer to it, and does
// nothing if the lookup or the cast fails.
bool PlayerSelectCommand::Do()
{
    auto* screen = dynamic_cast<EngineStateChoosePlayer*>(
        Singleton<SingleEngine>::Instance()->GetEngineState(EngineStateChoosePlayer::kStateName).GetPtr());
    if (screen)
        screen->OnPlayerSelected(m_index);
    return false;
}

}

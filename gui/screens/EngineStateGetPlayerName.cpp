#include "gui/screens/EngineStateGetPlayerName.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "gui/containers/GuiLayout.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/PlayerNameText.h"
#include "gui/styles/ScreenStyle.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStateGetPlayerName::kStateName,
                                                               new EngineStateGetPlayerName),
     true);

constexpr float kPromptRow = 5.0f;
constexpr float kMessageRow = 12.5f;

// Read once, as the program first needs them.
float TextDepth()
{
    static const float s_depth = Engine()->GetConfigFloat("hi_score_text_z2");
    return s_depth;
}

void AcceptEnteredName()
{
    if (SharedPtr<EngineState> state = Engine()->GetEngineState(EngineStateGetPlayerName::kStateName)) {
        if (auto* screen = dynamic_cast<EngineStateGetPlayerName*>(state.GetPtr()))
            screen->Accept();
    }
}

void GoToMainMenu()
{
    ChangeStateIfRegistered(EngineStateGetPlayerName::kMainMenuStateName);
}

}

EngineStateGetPlayerName::EngineStateGetPlayerName() = default;

EngineStateGetPlayerName::~EngineStateGetPlayerName() = default;

bool EngineStateGetPlayerName::Load()
{
    if (!EngineStateEnterText::Load())
        return false;
    SharedPtr<GuiLayout> layout(new GuiLayout);
    if (!layout->OpenAndLoad(kLayoutFile)) {
        std::printf("Failed to load GUI layout for player get name\n");
        return false;
    }
    SharedPtr<GuiElement> ok = layout->GetElementByName("ok-button");
    SharedPtr<GuiElement> cancel = layout->GetElementByName("cancel-button");
    if (!ok || !cancel) {
        Engine()->ReportError(std::string(kLayoutFile) + " needs an \"ok-button\" and a \"cancel-button\".");
        return false;
    }
    ok->SetCommandFunc(AcceptEnteredName);
    cancel->SetCommandFunc(GoToMainMenu);
    m_layout = layout;
    return true;
}

void EngineStateGetPlayerName::SetActive(bool active)
{
    EngineStateEnterText::SetActive(active);
    if (!active)
        return;
    ScreenStyleActivate();
    m_message.clear();
    m_playerIndex = 0;
}

void EngineStateGetPlayerName::SetNumPlayers(int count)
{
    m_numPlayers = count;
}

void EngineStateGetPlayerName::SetPlayerIndex(int index)
{
    m_playerIndex = index;
}

std::string EngineStateGetPlayerName::GetPrompt() const
{
    return FillNumberPlaceholder(Localise("Player %d, please type your name then hit return"), m_playerIndex + 1);
}

void EngineStateGetPlayerName::Draw()
{
    ScreenStyleDrawBg();
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    TovuGL::Translate(0.0f, 0.0f, TextDepth());
    DrawTextWithCursor();
    TovuGL::PopMatrix();
    ScreenStyleDrawFg();
}

void EngineStateGetPlayerName::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (TextWriter* writer = TextWriter::Get()) {
        writer->PrintCentre(kPromptRow, GetPrompt());
        if (!m_message.empty())
            writer->PrintCentre(kMessageRow, m_message);
    }
    if (m_layout)
        m_layout->Render();
    ScreenStyleDraw2dFg();
}

GuiElement* EngineStateGetPlayerName::GetControls() const
{
    return m_layout.GetPtr();
}

void EngineStateGetPlayerName::Accept()
{
    m_message.clear();
    // The roster file drops the spaces around a name when it is read back,
    // and the player's files are named after the name: a name kept with
    // them would lose its files at the next start.
    const std::string name = CleanPlayerName(m_text);
    if (name.empty()) {
        m_message = Localise("$$$21");
        return;
    }
    // The file is the truth: the name is checked against it and added to
    // what it holds, never to an older copy.
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    if (roster->IsNameInRoster(name)) {
        m_message = Localise("$$$22");
        return;
    }
    if (!roster->AddName(name)) {
        m_message = Localise("$$$29");
        return;
    }
    // A roster that could not be written would lose the name, and the zoo
    // with it, at the next start: the screen stays open with word of it,
    // and the report says why.
    if (!roster->Save()) {
        m_message = Localise("$$$30");
        return;
    }
    GameState* game = Engine()->GetGameState();
    if (m_playerIndex >= 0 && m_playerIndex < game->GetNumPlayers())
        game->GetPlayer(m_playerIndex)->SetName(name);
    if (m_numPlayers == m_playerIndex + 1)
        ChangeStateIfRegistered(EngineStateChoosePlayer::GetDoneState());
    else
        ChangeStateIfRegistered(EngineStateChoosePlayer::kStateName);
}

}

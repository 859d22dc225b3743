#include "gui/screens/EngineStatePlayerEdit.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiMenu.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/PlayerNameText.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStatePlayerEdit::kStateName,
                                                               new EngineStatePlayerEdit),
     true);

constexpr const char* kCancelButtonFile = "player-edit-cancel-button.txt";
constexpr const char* kOkButtonFile = "player-edit-ok-button.txt";
constexpr float kPromptRow = 5.0f;
constexpr float kMessageRow = 10.0f;
// The edited name stands at a fixed depth, with a wider gap round the
// cursor than the plain text entry's.
constexpr float kTextDepth = -4.0f;
constexpr float kCursorGap = 0.5f;

// Read once, as the program first needs it.
float SceneDepth()
{
    static const float s_depth = Engine()->GetConfigFloat("hi_score_text_z2");
    return s_depth;
}

void GoToList()
{
    ChangeStateIfRegistered(EngineStatePlayerEdit::kListStateName);
}

void AcceptEditedName()
{
    if (auto* screen = dynamic_cast<EngineStatePlayerEdit*>(
            Engine()->GetEngineState(EngineStatePlayerEdit::kStateName).GetPtr()))
        screen->Accept();
}

}

EngineStatePlayerEdit::EngineStatePlayerEdit() = default;

EngineStatePlayerEdit::~EngineStatePlayerEdit() = default;

bool EngineStatePlayerEdit::Load()
{
    if (!EngineStateEnterText::Load())
        return false;
    SharedPtr<GuiTextButton> cancel(new GuiTextButton);
    if (!cancel->OpenAndLoad(kCancelButtonFile))
        return false;
    cancel->SetCommandFunc(GoToList);
    SharedPtr<GuiTextButton> ok(new GuiTextButton);
    if (!ok->OpenAndLoad(kOkButtonFile))
        return false;
    ok->SetCommandFunc(AcceptEditedName);
    SharedPtr<GuiMenu> buttons(new GuiMenu);
    buttons->AddChild(ok);
    buttons->AddChild(cancel);
    m_buttons = buttons;
    return true;
}

void EngineStatePlayerEdit::SetActive(bool active)
{
    EngineStateEnterText::SetActive(active);
    if (!active)
        return;
    ScreenStyleActivate();
    m_message.clear();
}

void EngineStatePlayerEdit::SetName(const std::string& name)
{
    m_oldName = name;
    m_text = name;
    m_cursor = static_cast<int>(m_text.size());
    RebuildText();
}

void EngineStatePlayerEdit::Draw()
{
    const float w = m_totalWidth;
    ScreenStyleDrawBg();
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    TovuGL::Translate(0.0f, 0.0f, SceneDepth());
    TovuGL::PushMatrix();
    TovuGL::Translate(-w / 2.0f, 0.0f, kTextDepth);
    if (m_textComposite)
        m_textComposite->Draw();
    TovuGL::Translate(m_widthBeforeCursor + kCursorGap, 0.0f, 0.0f);
    DrawCursor();
    if (m_afterCursor)
        m_afterCursor->Draw();
    TovuGL::PopMatrix();
    TovuGL::PopMatrix();
    ScreenStyleDrawFg();
}

void EngineStatePlayerEdit::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (TextWriter* writer = TextWriter::Get()) {
        writer->PrintCentre(kPromptRow, Localise("$$$24"));
        if (!m_message.empty())
            writer->PrintCentre(kMessageRow, m_message);
    }
    if (m_buttons)
        m_buttons->Render();
    ScreenStyleDraw2dFg();
}

GuiElement* EngineStatePlayerEdit::GetControls() const
{
    return m_buttons.GetPtr();
}

void EngineStatePlayerEdit::Accept()
{
    m_message.clear();
    // Kept without the spaces round it, as the roster file reads it back.
    const std::string name = CleanPlayerName(m_text);
    if (name.empty()) {
        m_message = Localise("$$$25");
        return;
    }
    if (name == m_oldName) {
        ChangeStateIfRegistered(kMainMenuStateName);
        return;
    }
    // The file is the truth: the new name is checked against it and the
    // rename made to what it holds, never to an older copy.
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    if (roster->IsNameInRoster(name)) {
        m_message = Localise("$$$26");
        return;
    }
    if (!IsValidPlayerName(name)) {
        m_message = Localise("$$$29");
        return;
    }
    // A failed rename leaves the roster and the files as they were, and
    // the screen open with word of it; the report says why.
    if (!roster->CanRename(m_oldName, name)) {
        m_message = Localise("$$$31");
        return;
    }
    if (!roster->Rename(m_oldName, name)) {
        m_message = Localise("$$$32");
        return;
    }
    ChangeStateIfRegistered(kMainMenuStateName);
}

void EngineStatePlayerEdit::Cancel()
{
    GoToList();
}

}

/*
 * Shows a yes-or-no question about one player name and carries out the deletion. The name must be
 * set before the screen is shown, because the question and DoDelete both read the same m_name;
 * what is asked about is what gets deleted. The buttons' commands are plain functions, so the
 * delete command finds the registered screen through the engine and calls DoDelete on it. Both
 * ways out change state by name and stay on this screen if that name is not registered.
 */
#include "gui/screens/EngineStatePlayerDelete.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/PlayerNameText.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStatePlayerDelete::kStateName,
                                                               new EngineStatePlayerDelete),
     true);

constexpr const char* kCancelButtonFile = "choose-player-cancel-button.txt";
constexpr const char* kDeleteButtonFile = "player-delete-button.txt";
constexpr float kQuestionRow = 3.0f;
constexpr float kDeleteTop = 5.0f;

struct ButtonLayout {
    float left;
    float width;
    float height;
    float spacing;
};

// Read once, as the program first needs them.
const ButtonLayout& Layout()
{
    // The initialisers follow the member order of ButtonLayout: left, width, height, spacing.
    // Reordering the struct's floats would swap the values without a compile error.
    static const ButtonLayout s_layout{Engine()->GetConfigFloat("vant_choose_button_x1"),
                                       Engine()->GetConfigFloat("vant_choose_button_w"),
                                       Engine()->GetConfigFloat("vant_choose_button_h"),
                                       Engine()->GetConfigFloat("vant_choose_button_h_space")};
    return s_layout;
}

void GoToList()
{
    ChangeStateIfRegistered(EngineStatePlayerDelete::kListStateName);
}

void DeleteChosenName()
{
    // The cast gives null when the lookup finds nothing or a state of another type, and the
    // command then does nothing.
    if (auto* screen = dynamic_cast<EngineStatePlayerDelete*>(
            Engine()->GetEngineState(EngineStatePlayerDelete::kStateName).GetPtr()))
        screen->DoDelete();
}

}

EngineStatePlayerDelete::EngineStatePlayerDelete() = default;

EngineStatePlayerDelete::~EngineStatePlayerDelete() = default;

bool EngineStatePlayerDelete::Load()
{
    // Loaded as every text screen's background is, but not drawn: the
    // screen style paints behind the question.
    m_background.Load(Engine()->GetConfigValue("paused_bg"), "");
    const ButtonLayout& layout = Layout();
    Font* font = GetGameFont();

    SharedPtr<GuiTextButton> cancel(new GuiTextButton);
    cancel->SetFont(font);
    // The result is kept rather than returned at once, so both buttons are set up and stored even
    // when one file fails; the final return combines the two. Size and position are applied after
    // the file is read.
    const bool isCancelLoaded = cancel->OpenAndLoad(kCancelButtonFile);
    cancel->SetSize(layout.width, layout.height);
    // One spacing below the delete button: with a spacing of 1.5 the cancel button stands at 5.0 +
    // 1.5 = 6.5.
    cancel->SetLocalPos(layout.spacing + kDeleteTop, layout.left);
    cancel->SetCommandFunc(GoToList);

    SharedPtr<GuiTextButton> erase(new GuiTextButton);
    erase->SetFont(font);
    const bool isDeleteLoaded = erase->OpenAndLoad(kDeleteButtonFile);
    erase->SetSize(layout.width, layout.height);
    erase->SetLocalPos(kDeleteTop, layout.left);
    erase->SetCommandFunc(DeleteChosenName);

    m_cancelButton = cancel;
    m_deleteButton = erase;
    return isCancelLoaded && isDeleteLoaded;
}

void EngineStatePlayerDelete::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (active)
        ScreenStyleActivate();
}

std::string EngineStatePlayerDelete::GetQuestion() const
{
    // Built afresh on each call, so a name set while the screen is showing appears in the next 2-D
    // pass.
    return FillNamePlaceholder(Localise("$$$23"), m_name);
}

void EngineStatePlayerDelete::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EngineStatePlayerDelete::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (TextWriter* writer = TextWriter::Get())
        writer->PrintCentre(kQuestionRow, GetQuestion());
    if (m_deleteButton)
        m_deleteButton->Render();
    if (m_cancelButton)
        m_cancelButton->Render();
    ScreenStyleDraw2dFg();
}

void EngineStatePlayerDelete::OnMouseButton(bool down, bool, bool)
{
    // Both buttons receive each event, press or release, and each decides for itself whether it
    // was hit. The cancel button still gets the event after the delete button has acted on it.
    if (m_deleteButton)
        m_deleteButton->OnMouseButton(down, false, false);
    if (m_cancelButton)
        m_cancelButton->OnMouseButton(down, false, false);
}

void EngineStatePlayerDelete::DoDelete()
{
    // The deletion is made to what the roster file holds, never to an older
    // copy. A name that is no longer in it (or a save that failed) deletes
    // nothing; the roster has said why.
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    roster->Delete(m_name);
    // Reached whatever the outcome of the deletion, so the player is not left on a question about
    // a name that may be gone.
    ChangeStateIfRegistered(kMainMenuStateName);
}

}

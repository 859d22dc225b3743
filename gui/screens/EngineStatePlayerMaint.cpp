/*
 * Shows the roster as a list of rows in which each name can be edited or deleted. Every activation
 * reads the roster again and builds fresh rows that fly into place; Draw2d renders the list
 * between the background and foreground of the screen style, and mouse presses are handed to the
 * list. A row's command carries an index instead of a name, so it looks the name up when it runs,
 * changes the state and only then passes the name to the new screen.
 */
#include "gui/screens/EngineStatePlayerMaint.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"

#include <cstdio>

namespace Tovu {

namespace {

// Registration is a side effect of initialising this constant: the comma operator drops whatever
// the call gives back and yields true.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStatePlayerMaint::kStateName,
                                                               new EngineStatePlayerMaint),
     true);

constexpr const char* kNameButtonFile = "player-name-button.txt";
constexpr const char* kEditButtonFile = "player-name-edit-button.txt";
constexpr const char* kDeleteButtonFile = "player-name-delete-button.txt";
constexpr const char* kCancelButtonFile = "cancel-button.txt";
constexpr float kFirstRowTop = 3.0f;
constexpr float kNameWidth = 8.0f;
constexpr float kNameHeight = 2.0f;
constexpr float kSmallWidth = 4.0f;
constexpr float kSmallHeight = 1.0f;
// Centres a small button on the name button beside it: (2 - 1) / 2 = 0.5.
constexpr float kSmallTop = 0.5f;
constexpr float kSmallFontSize = 0.5f;
constexpr float kCancelLeft = 8.0f;
// The cancel button stands below the fourth row, however many rows there are.
constexpr int kCancelRow = 4;
// The rows start below the screen and arrive a tenth of a second apart.
constexpr float kFlightStartTop = 20.0f;
constexpr float kFlightSeconds = 0.1f;
constexpr float kFlightDelayPerRow = 0.1f;

// Read once, as the program first needs them.
float RowLeft()
{
    // A local static is set on the first call, not during static initialisation, when the
    // configuration may not be there to ask. A later change of the key has no effect while the
    // program runs.
    static const float s_left = Engine()->GetConfigFloat("vant_choose_button_x1") - 3.0f;
    return s_left;
}

float RowSpacing()
{
    static const float s_spacing = Engine()->GetConfigFloat("vant_choose_button_h_space");
    return s_spacing;
}

void GoToMainMenu()
{
    ChangeStateIfRegistered(EngineStatePlayerMaint::kMainMenuStateName);
}

// A text button of the list from its file; null, after the message on
// standard output, when the file cannot be loaded.
SharedPtr<GuiTextButton> LoadButton(const char* fileName, Font* font, const char* failure)
{
    SharedPtr<GuiTextButton> button = LoadTextButton(fileName, font);
    if (!button)
        std::printf("%s\n", failure);
    return button;
}

// The roster name at index, or empty when there is none.
std::string RosterName(int index)
{
    // Uses the roster as it stands, without loading it again.
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    // The index was fixed when the row was built, and the roster may have become shorter since.
    // With three names, index 3 gives the empty string, which the commands take as a reason to do
    // nothing.
    if (index < 0 || index >= roster->GetNumNames())
        return std::string();
    return roster->GetName(index);
}

template <class Screen>
Screen* FindScreen(const char* name)
{
    // Null when the state found is of another class. The temporary SharedPtr ends with this
    // statement, so the plain pointer relies on the state staying registered.
    return dynamic_cast<Screen*>(Engine()->GetEngineState(name).GetPtr());
}

}

EngineStatePlayerMaint::EngineStatePlayerMaint() = default;

EngineStatePlayerMaint::~EngineStatePlayerMaint() = default;

bool EngineStatePlayerMaint::Load()
{
    return true;
}

void EngineStatePlayerMaint::SetActive(bool active)
{
    // Leaving keeps m_list, because the change of state may come from a button that is still
    // handling its click.
    if (!active) {
        EngineStateText::SetActive(active);
        return;
    }
    ScreenStyleActivate();
    EngineStateText::SetActive(active);
    BuildList();
}

// The new list becomes the member first and is filled in place, so an early return leaves the rows
// finished so far on show. A row is added only when all three of its buttons have loaded, so no
// half-made row appears.
void EngineStatePlayerMaint::BuildList()
{
    const float left = RowLeft();
    const float spacing = RowSpacing();
    m_list = new GuiMenu;
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    // Must come before the loop: the row indices given to the commands are positions in the roster
    // as loaded here.
    roster->Load();
    Font* font = GetGameFont();

    for (int i = 0; i < roster->GetNumNames(); ++i) {
        SharedPtr<GuiTextButton> name =
            LoadButton(kNameButtonFile, font, "Failed to load player button in player maint state");
        if (!name)
            return;
        name->SetSize(kNameWidth, kNameHeight);
        // SetLocalPos takes the top first, then the left.
        name->SetLocalPos(0.0f, left);
        // The name button is given no command; it is there to show the name.
        name->SetHighlight(false);
        name->SetText(roster->GetName(i));

        SharedPtr<GuiTextButton> edit =
            LoadButton(kEditButtonFile, font, "Failed to load edit button in player maint state");
        if (!edit)
            return;
        edit->SetFontSize(kSmallFontSize);
        edit->SetSize(kSmallWidth, kSmallHeight);
        edit->SetLocalPos(kSmallTop, left + kNameWidth);
        // The command gets the index, not the text, and RosterName turns it back into a name at
        // the click.
        edit->SetCommand(new CommandEdit(i));
        edit->SetText(Localise("$$$27"));

        SharedPtr<GuiTextButton> erase =
            LoadButton(kDeleteButtonFile, font, "Failed to load delete button in player maint state");
        if (!erase)
            return;
        erase->SetFontSize(kSmallFontSize);
        erase->SetSize(kSmallWidth, kSmallHeight);
        // The delete button begins where the edit button ends: 8 + 4 = 12 to the right of the
        // name's left edge.
        erase->SetLocalPos(kSmallTop, left + kNameWidth + kSmallWidth);
        erase->SetCommand(new CommandDelete(i));
        erase->SetText(Localise("$$$28"));

        // The three buttons share one composite, so that moving the flying parent moves the whole
        // row.
        SharedPtr<GuiComposite> row(new GuiComposite);
        row->AddChild(name);
        row->AddChild(edit);
        row->AddChild(erase);
        SharedPtr<GuiSendable> flying(new GuiSendable);
        flying->AddChild(row);
        flying->SetLocalPos(kFlightStartTop, 0.0f);
        // SendTo takes the left before the top, the reverse of SetLocalPos. With a spacing of 2.5,
        // row 2 is sent to top 2 * 2.5 + 3 = 8 with a time of 0.1 * 2 + 0.1 = 0.3.
        flying->SendTo(0.0f, float(i) * spacing + kFirstRowTop, kFlightDelayPerRow * float(i) + kFlightSeconds);
        m_list->AddChild(flying);
    }

    SharedPtr<GuiTextButton> cancel =
        LoadButton(kCancelButtonFile, font, "Failed to load cancel button in player maint state");
    if (!cancel)
        return;
    cancel->SetSize(kNameWidth, kNameHeight);
    // Placed by the same formula as a row's landing height: a spacing of 2.5 gives 4 * 2.5 + 3 =
    // 13. The button goes straight into the list without a GuiSendable, so it stands still while
    // the rows fly in.
    cancel->SetLocalPos(float(kCancelRow) * spacing + kFirstRowTop, kCancelLeft);
    cancel->SetCommandFunc(GoToMainMenu);
    m_list->AddChild(cancel);
}

// Replaces the base drawing entirely, so the base's camera, text and its own counting of elapsed
// time do not run from here.
void EngineStatePlayerMaint::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EngineStatePlayerMaint::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (m_list)
        m_list->Render();
    ScreenStyleDraw2dFg();
}

void EngineStatePlayerMaint::OnMouseButton(bool down, bool, bool)
{
    // A click may leave the screen, but the list lives until the next
    // activation, so it outlasts its own handling.
    const SharedPtr<GuiMenu> list = m_list;
    // The modifier keys are ignored: the list is told that neither is held.
    if (list)
        list->OnMouseButton(down, false, false);
}

bool CommandEdit::Do()
{
    // The name and the editor are both fetched before anything changes, so when either is missing
    // the player stays on the list.
    const std::string name = RosterName(m_index);
    auto* editor = FindScreen<EngineStatePlayerEdit>(EngineStatePlayerEdit::kStateName);
    if (name.empty() || !editor)
        return false;
    ChangeStateIfRegistered(EngineStatePlayerEdit::kStateName);
    // After the change: the editor's activation empties its text.
    editor->SetName(name);
    return false;
}

bool CommandDelete::Do()
{
    const std::string name = RosterName(m_index);
    // Checked before the change of state, as in CommandEdit, and the name is likewise handed over
    // after it.
    auto* question = FindScreen<EngineStatePlayerDelete>(EngineStatePlayerDelete::kStateName);
    if (name.empty() || !question)
        return false;
    ChangeStateIfRegistered(EngineStatePlayerDelete::kStateName);
    question->SetName(name);
    return false;
}

}

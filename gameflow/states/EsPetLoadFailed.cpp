/*
 * Shows a layout with one working button and, when a kept zoo's name is set, three lines of text
 * about it. Load fills m_layout only after both the layout and its button are found, so drawing
 * and clicks test it for null. The lines are built on demand: Draw2d compares the name they were
 * made for with the present one, which lets the name change at any time without the setter
 * touching the GUI.
 */
#include "gameflow/states/EsPetLoadFailed.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/buttons/GuiText.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetLoadFailed::kStateName, new EsPetLoadFailed),
     true);

constexpr const char* kTitleState = "pet-title";
// The lines on the kept zoo, below the layout's words and above its button.
constexpr float kKeptRow = 6.4f;
constexpr float kKeptLineStep = 1.0f;
// As large as the layout's second line, and centred as it is.
constexpr float kKeptTextSize = 0.8f;
constexpr float kCentreColumn = 12.0f;

void BackToTheTitle()
{
    Engine()->ChangeState(kTitleState, 1);
}

}

EsPetLoadFailed::EsPetLoadFailed() = default;

EsPetLoadFailed::~EsPetLoadFailed() = default;

bool EsPetLoadFailed::Load()
{
    SharedPtr<GuiLayout> layout(new GuiLayout);
    if (!layout->OpenAndLoad(kLayoutFile)) {
        Engine()->ReportError("Failed to load GUI for load failed");
        return false;
    }
    const SharedPtr<GuiElement> ok = layout->GetElementByName("ok-button");
    if (!ok) {
        // The cause is reported first, then the same general line as for a layout that does not
        // open.
        Engine()->ReportError(std::string(kLayoutFile) + " has no element \"ok-button\".");
        Engine()->ReportError("Failed to load GUI for load failed");
        return false;
    }
    ok->SetCommandFunc(&BackToTheTitle);
    m_layout = layout;
    return true;
}

void EsPetLoadFailed::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    // Cleared on leaving, not on entering, so that a name set before the change to this screen is
    // still there to draw.
    if (!active)
        m_keptZoo.clear();
}

void EsPetLoadFailed::Update()
{
}

void EsPetLoadFailed::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EsPetLoadFailed::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (m_layout)
        m_layout->Render();
    // Both names start empty, so nothing is built until a zoo is named.
    if (m_keptLinesZoo != m_keptZoo)
        BuildKeptLines();
    if (m_keptLines)
        m_keptLines->Render();
    ScreenStyleDraw2dFg();
}

void EsPetLoadFailed::BuildKeptLines()
{
    // Noted before the return for an empty name; otherwise Draw2d would call this again every
    // frame.
    m_keptLinesZoo = m_keptZoo;
    m_keptLines = SharedPtr<GuiComposite>();
    if (m_keptZoo.empty())
        return;
    m_keptLines = new GuiComposite;
    const std::string lines[] = {"Your zoo is kept in the save folder as", m_keptZoo, "in " + GetSaveDir()};
    float row = kKeptRow;
    for (const std::string& line : lines) {
        SharedPtr<GuiText> text(new GuiText);
        text->SetFont(GetGameFont());
        text->SetFontSize(kKeptTextSize);
        text->SetText(line);
        // Row first, then column: the three lines land on rows 6.4, 7.4 and 8.4.
        text->SetLocalPos(row, kCentreColumn);
        m_keptLines->AddChild(text);
        row += kKeptLineStep;
    }
}

void EsPetLoadFailed::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_layout)
        m_layout->OnMouseButton(down, ctrl, shift);
}

}

/*
 * Rolls the achievement rows up the screen over a layout with an OK button. The screen registers
 * itself by name during static initialisation; Load then builds the layout, and each activation
 * rebuilds the rows and rewinds the roll. Update only moves the scroll row by frame time, while
 * Draw2d prints from that row and uses the row DrawEntries hands back to decide whether the roll
 * is over. The button and the end of the roll both leave through ChangeToNextState.
 */
#include "gameflow/achievements/EsAchievements.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "gui/screens/QuitToNextState.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/achievements/AchManager.h"
#include "gameflow/online/PetOnline.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsAchievements::kStateName, new EsAchievements),
     true);

constexpr float kStartRow = 10.0f;
// A value stands this far below its label, and the next label this far
// below the value.
constexpr float kValueDrop = 2.2f;
constexpr float kEntryGap = 1.7f;
// A value is printed at twice its label's size, centred on the middle
// column, but never wider than the screen less a margin: a long rating
// title is printed as large as fits rather than cut at the screen's edge.
constexpr float kValueScale = 2.0f;
constexpr float kMiddleColumn = 12.0f;
constexpr float kWidestValue = 23.0f;
// Text cells to a unit of a font's width.
constexpr float kColumnsPerUnit = 4.0f;
// The list is done once the row below its last entry rises above this.
constexpr float kEndRow = 5.0f;

float ScrollRowsPerSecond()
{
    // The setting is read at the first call and kept, so a later change to it does not alter the
    // speed.
    static const float s_velocity = Engine()->GetConfigFloat("ach-vel");
    return s_velocity;
}

float LowestRow()
{
    static const float s_maxRow = Engine()->GetConfigFloat("ach-max-y");
    return s_maxRow;
}

void ChangeToNextState(int mode)
{
    // The button's callback carries no screen, so the screen is looked up by name to learn its
    // next state.
    if (const SharedPtr<EngineState> screen = Engine()->GetEngineState(EsAchievements::kStateName))
        Engine()->ChangeState(screen->GetNextState(), mode);
}

void OnOk()
{
    ChangeToNextState(1);
}

}

EsAchievements::EsAchievements() = default;

EsAchievements::~EsAchievements() = default;

bool EsAchievements::Load()
{
    m_layout = new GuiLayout;
    if (!m_layout->OpenAndLoad("achievements-gui.txt")) {
        std::printf("Failed to load achievements GUI\n");
        return false;
    }
    // A layout without the button fails the load, since the button is the only way to leave before
    // the roll ends.
    const SharedPtr<GuiElement> ok = m_layout->GetElementByName("ok-button");
    if (!ok) {
        Engine()->ReportError("achievements-gui.txt has no element \"ok-button\".");
        std::printf("Failed to load achievements GUI\n");
        return false;
    }
    ok->SetCommandFunc(&OnOk);
    return true;
}

void EsAchievements::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (!active)
        return;
    m_numEntries = Singleton<AchManager>::Instance()->BuildList();
    m_scrollRow = kStartRow;
}

void EsAchievements::Update()
{
    EngineState::Update();
    Singleton<PetOnline>::Instance()->Update();
    m_scrollRow += Engine()->GetDeltaTime() * ScrollRowsPerSecond();
}

void EsAchievements::Draw()
{
    ScreenStyleDrawBg();
    EngineStateText::Draw();
    ScreenStyleDrawFg();
}

void EsAchievements::PrintValue(TextWriter& writer, Font& font, float row, const std::string& text, float size)
{
    font.SetSize(size);
    // Text of width 7.5 would take 30 columns, so the size shrinks by 23/30 and printing starts at
    // 12 - 11.5 = 0.5. Text of 10 columns keeps its size and starts at 7.
    float columns = kColumnsPerUnit * font.GetTextWidth(text);
    if (columns > kWidestValue) {
        font.SetSize(size * kWidestValue / columns);
        columns = kWidestValue;
    }
    writer.Print(kMiddleColumn - 0.5f * columns, row, text, &font);
}

float EsAchievements::DrawEntries()
{
    Font* font = GetGameFont();
    TextWriter* writer = TextWriter::Get();
    const AchManager* list = Singleton<AchManager>::Instance();
    float row = m_scrollRow;
    // With nothing to print with, the scroll row itself goes back, so the screen still ends once
    // that row rises above 5.
    if (!font || !writer)
        return row;
    const float size = font->GetSize();
    // Rows count downwards, so once one entry is too low, the later ones are too.
    for (int i = 0; i < m_numEntries && row <= LowestRow(); ++i) {
        // PrintValue leaves the font at the value's size, so each label sets its own again.
        font->SetSize(size);
        writer->PrintCentre(row, Localise(list->GetLabel(i)), font);
        PrintValue(*writer, *font, row + kValueDrop, Localise(list->GetValue(i)), size * kValueScale);
        // Each entry takes 3.9 rows: three entries from row 10 end at 21.7.
        row += kValueDrop + kEntryGap;
    }
    // The next call takes its base size from the font, so a size left doubled would grow from
    // frame to frame.
    font->SetSize(size);
    return row;
}

void EsAchievements::Draw2d()
{
    ScreenStyleDraw2dBg();
    const float rowAfterList = DrawEntries();
    if (m_layout)
        m_layout->Render();
    if (rowAfterList < kEndRow)
        ChangeToNextState(0);
    ScreenStyleDraw2dFg();
}

void EsAchievements::OnMouseButton(bool down, bool, bool)
{
    if (m_layout)
        m_layout->OnMouseButton(down, false, false);
}

void EsAchievements::OnTimeout()
{
}

void EsAchievements::OnQuit()
{
    PassQuitToNextState(*this);
}

}

#include "zoo/hud/Tutorial.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/elements/GuiElement.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"

#include <algorithm>
#include <cstdio>

namespace Tovu {

namespace {

// The first reveal steps of a page, which no click skips.
constexpr int kUnskippedChars = 10;
constexpr float kAutoAdvanceTime = 5.0f;
// The box opens from its middle over this time.
constexpr float kOpenTime = 0.1f;
// Text cells between the line rows, and the offset of the block of lines.
constexpr float kLineSpacing = 0.65f;
constexpr float kHalfLineSpacing = 0.325f;
// A line's letters, their tails included, reach this far below its row; the
// box keeps this much room over its first line when it grows upward.
constexpr float kLineDepth = 1.0f;
constexpr float kRoomOverText = 0.5f;
// Columns left free at the sides of the box, and overlay units a column.
constexpr float kWrapMargin = 1.5f;
constexpr float kUnitsPerColumn = 0.25f;

const char* const kHintTexts[kNumHints] = {
    "You must take good care of your pets!*@When a pet is hungry, she will ask for food. Can you feed your new "
    "pet ?*",
    "When you stand near an item you can pick up, you will see a big orange arrow above it!",
    nullptr,
    "When you make a pet happy, you get hearts. I am sure you will be a good zookeeper and will get lots and lots "
    "of hearts!",
    "As you feed your pets they will grow bigger.",
    "You have found a camera! Pick it up to use it!",
    "Drag the mouse to move the camera around.",
    "You can pick this up and carry it, or position it exactly.",
    "You can pick up this egg, then drop it to hatch it.",
    "Click on the Info button to see information about this pet.",
    "When you pick something up, the black and white stripes on the ground show you where it will go when you "
    "drop it.",
    "This gate is locked for now.",
    "Welcome to Velka's Kolbrin shop!@This is the place to buy new stuff for your zoo. You can also sell things "
    "you don't want!@If you want to sell an item, pick it up and carry it into the shop.",
    "You can pick up this grave stone, or position it exactly. Also you can read the inscription.",
};

Font* DefaultFont()
{
    TextWriter* writer = TextWriter::Get();
    return writer ? writer->GetDefaultFont().GetPtr() : nullptr;
}

float TimePerChar()
{
    static const float s_time = Engine()->GetConfigFloat("time-per-char");
    return s_time;
}

float TextRowAdjust()
{
    static const float s_adjust = Engine()->GetConfigFloat("tut-y-adjust");
    return s_adjust;
}

PetPlayerInfo* ProgressOf(int player)
{
    return dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(player));
}

// The close button's action.
void TurnTutorialPage()
{
    Singleton<Tutorial>::Instance()->NextPage();
}

}

const char* GetHintText(int hint)
{
    return hint >= 0 && hint < kNumHints ? kHintTexts[hint] : nullptr;
}

Tutorial::Tutorial()
{
    m_top = Engine()->GetConfigFloat("tutorial-top");
    m_left = Engine()->GetConfigFloat("tutorial-left");
    m_bottom = Engine()->GetConfigFloat("tutorial-bottom");
    m_right = Engine()->GetConfigFloat("tutorial-right");
}

Tutorial::~Tutorial() = default;

bool Tutorial::Load()
{
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    if (!button->OpenAndLoad("close-tutorial-button.txt")) {
        std::printf("Failed to load close help button.\n");
        return false;
    }
    button->SetCommandFunc(&TurnTutorialPage);
    m_closeButton = button;
    if (!m_box.Load("gui-button-3.bmp", "gui-button-1.bmp")) {
        std::printf("Failed to load tutorial box\n");
        return false;
    }
    return true;
}

std::vector<std::string> Tutorial::PageLines(const std::string& page, float width)
{
    Font* font = DefaultFont();
    std::vector<std::string> lines;
    for (const std::string& line : Split(page, '$')) {
        // Without a font nothing can be measured: each line stays whole.
        if (!font) {
            lines.push_back(line);
            continue;
        }
        for (const std::string& wrapped : font->WrapText(line, width))
            lines.push_back(wrapped);
    }
    return lines;
}

void Tutorial::Show(const std::string& text)
{
    if (m_isHeld)
        return;
    // Only the latest are kept: a long game shows messages without end.
    if (m_shownTexts.size() >= kKeptShownTexts)
        m_shownTexts.erase(m_shownTexts.begin());
    m_shownTexts.push_back(text);
    if (!m_pages.empty()) {
        m_queue.push_back(text);
        return;
    }
    ShowNow(text);
}

void Tutorial::ShowNow(const std::string& text)
{
    const float width = (m_right - m_left - kWrapMargin) * kUnitsPerColumn;
    for (const std::string& page : Split(text, '@'))
        m_pages.push_back(PageLines(page, width));
    m_showingText = text;
    m_page = 0;
    m_isVisible = true;
    m_time = 0.0f;
    m_revealed = 0;
    SetUpPage();
}

void Tutorial::SetUpPage()
{
    m_autoAdvanceTime = kAutoAdvanceTime;
    m_isAutoAdvance = false;
    if (m_page < 0 || m_page >= static_cast<int>(m_pages.size()) || m_pages[m_page].empty())
        return;
    std::string& last = m_pages[m_page].back();
    if (!last.empty() && last.back() == '*') {
        m_isAutoAdvance = true;
        last.pop_back();
    }
}

bool Tutorial::ShowOnce(const std::string& text, int hint, int player)
{
    PetPlayerInfo* info = ProgressOf(player);
    if (!info || info->GetTutorialFlag(hint))
        return false;
    info->SetTutorialFlag(hint);
    Singleton<Tutorial>::Instance()->Show(text);
    return true;
}

bool Tutorial::IsFlagSpent(int hint, int player)
{
    const PetPlayerInfo* info = ProgressOf(player);
    return info && info->GetTutorialFlag(hint);
}

void Tutorial::Update()
{
    m_time += Engine()->GetDeltaTime();
    if (!m_isVisible)
        return;
    if (m_time > (m_revealed + 1) * TimePerChar())
        ++m_revealed;
    if (m_isAutoAdvance && m_time > m_autoAdvanceTime)
        NextPage();
}

void Tutorial::NextPage()
{
    if (m_revealed < kUnskippedChars)
        return;
    int total = 0;
    if (m_page >= 0 && m_page < static_cast<int>(m_pages.size())) {
        for (const std::string& line : m_pages[m_page])
            total += static_cast<int>(line.size());
    }
    if (m_revealed < total) {
        m_revealed = total;
        return;
    }
    if (m_page + 1 < static_cast<int>(m_pages.size())) {
        ++m_page;
        m_time = 0.0f;
        m_revealed = 0;
        SetUpPage();
        return;
    }
    m_pages.clear();
    m_showingText.clear();
    if (m_queue.empty()) {
        m_isVisible = false;
        return;
    }
    const std::string next = m_queue.front();
    m_queue.pop_front();
    // Held, the box takes no message, as Show does: with nothing left to
    // show it closes.
    if (m_isHeld)
        m_isVisible = false;
    else
        ShowNow(next);
}

void Tutorial::OnMouseButton(bool down)
{
    if (!m_isVisible)
        return;
    // Asked before the button is passed on: the pointer may have moved
    // since the box was drawn.
    if (m_closeButton)
        m_closeButton->FollowPointer();
    if (m_closeButton && m_closeButton->IsMouseOver()) {
        m_closeButton->OnMouseButton(down, false, false);
        return;
    }
    if (!down)
        NextPage();
}

void Tutorial::Draw()
{
    Font* font = DefaultFont();
    const float size = font ? font->GetSize() : 0.0f;
    if (m_isVisible && m_time < kOpenTime) {
        DrawBox(m_time / kOpenTime);
    } else if (m_isVisible) {
        DrawBox(1.0f);
        if (font && m_page >= 0 && m_page < static_cast<int>(m_pages.size())) {
            const std::vector<std::string>& lines = m_pages[m_page];
            const int n = static_cast<int>(lines.size());
            const float firstRow = FirstLineRow(lines);
            int drawn = 0;
            for (int i = 0; i < n && drawn < m_revealed; ++i) {
                const std::string& line = lines[i];
                const size_t shown = static_cast<size_t>(m_revealed - drawn);
                // A line being revealed is cut in a kept buffer, so that a
                // frame of the box allocates nothing.
                if (line.size() > shown)
                    m_lineShown.assign(line, 0, shown);
                font->Print(m_left + 1.0f, firstRow + kLineSpacing * i, line.size() > shown ? m_lineShown : line);
                drawn += static_cast<int>(line.size());
            }
        }
        if (m_closeButton)
            m_closeButton->Render();
    }
    if (font)
        font->SetSize(size);
}

float Tutorial::FirstLineRow(const std::vector<std::string>& lines) const
{
    const int n = static_cast<int>(lines.size());
    const float centred = (m_top + m_bottom) * 0.5f + TextRowAdjust() - kHalfLineSpacing * n;
    if (!m_closeButton || n <= 0)
        return centred;
    // A page with a line that would run into the close button stands
    // higher: the lowest line reaching the button's columns stands clear
    // above its row, short lines under it may stay in the button's rows.
    float buttonTop = 0;
    float buttonLeft = 0;
    m_closeButton->GetAbsPos(buttonTop, buttonLeft);
    if (buttonTop <= m_top || buttonTop >= m_bottom)
        return centred;
    const float lowestRow = buttonTop - kLineDepth;
    Font* font = DefaultFont();
    for (int i = n - 1; i >= 0; --i) {
        const float lineEnd = m_left + 1.0f + (font ? font->GetTextWidth(lines[i]) / kUnitsPerColumn : 0.0f);
        if (lineEnd > buttonLeft)
            return std::min(centred, lowestRow - kLineSpacing * i);
    }
    return centred;
}

float Tutorial::BoxTop() const
{
    if (m_page < 0 || m_page >= static_cast<int>(m_pages.size()))
        return m_top;
    return std::min(m_top, FirstLineRow(m_pages[m_page]) - kRoomOverText);
}

void Tutorial::DrawBox(float scale)
{
    const float top = BoxTop();
    const float row = (top + m_bottom) * 0.5f;
    const float column = (m_left + m_right) * 0.5f;
    const float halfHeight = (m_bottom - top) * 0.5f;
    const float halfWidth = (m_right - m_left) * 0.5f;
    Engine()->PushColour(m_boxColour.R(), m_boxColour.G(), m_boxColour.B(), m_boxColour.A());
    m_box.Draw(row - scale * halfHeight, column - scale * halfWidth, row + scale * halfHeight,
               column + scale * halfWidth);
    Engine()->PopColour();
}

void Tutorial::Clear()
{
    if (m_isHeld)
        return;
    m_pages.clear();
    m_queue.clear();
    m_showingText.clear();
    m_page = 0;
    m_isVisible = false;
    m_time = 10.0f;
    m_revealed = 0;
}

bool Tutorial::PressClose()
{
    if (!m_isVisible)
        return false;
    // A box whose button never loaded (outside the game) turns the page
    // itself, as the button's action would.
    if (m_closeButton)
        m_closeButton->ExecuteCommand();
    else
        NextPage();
    return true;
}

void Tutorial::Reset()
{
    m_isHeld = false;
    Clear();
    m_time = 0.0f;
    m_isAutoAdvance = false;
    m_autoAdvanceTime = kAutoAdvanceTime;
    m_shownTexts.clear();
}

}

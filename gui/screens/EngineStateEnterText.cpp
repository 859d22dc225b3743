/*
 * Keeps a line of entered text and draws it in 3-D around a cursor. Keys, arrows and pastes change
 * m_text and m_cursor and then call RebuildText, which cuts the text at the cursor into two solids
 * and measures them. Drawing uses only those solids and widths, so a change without a rebuild
 * stays unseen. Accept, Cancel and OnTextTooLong are empty hooks for derived screens.
 */
#include "gui/screens/EngineStateEnterText.h"

#include "foundation/core/Colour.h"
#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/SpecialEvent.h"
#include "scene/solids/SolidComponent.h"
#include "scene/solids/SolidExtents.h"
#include "scene/text/SingleTextFactory.h"
#include "scene/text/TextColourizer.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

constexpr char kCharBackspace = 8;
constexpr char kCharLineFeed = 10;
constexpr char kCharReturn = 13;
constexpr char kCharDelete = 127;
// The gap on either side of the cursor.
constexpr float kCursorGap = 0.25f;

// One brightness for every text-entry screen of the process: the cursor
// fades from opaque to clear once a second and starts again.
float s_cursorBrightness = 1.0f;

}

EngineStateEnterText::EngineStateEnterText() = default;

EngineStateEnterText::~EngineStateEnterText() = default;

bool EngineStateEnterText::IsEnterable(char c)
{
    // Plain range tests do not depend on the locale, and a byte outside ASCII fails them whether
    // char is signed or not.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

void EngineStateEnterText::SetActive(bool active)
{
    if (!active)
        return;
    m_light.Reset();
    m_text.clear();
    m_cursor = 0;
    RebuildText();
    m_isMenuPressed = false;
}

bool EngineStateEnterText::Load()
{
    SingleEngine* engine = Engine();
    m_maxLength = TruncateToInt(engine->GetConfigFloat("enter-text-max"));
    if (m_maxLength == 0)
        return false;
    if (!m_background.Load(engine->GetConfigValue("file_bg"), ""))
        return false;
    m_cursorSolid = SolidComponent::LoadSolid(engine->GetConfigValue("cursor_solid"));
    return static_cast<bool>(m_cursorSolid);
}

void EngineStateEnterText::Draw()
{
    ScreenStyleDrawBg();
    // The saved matrix keeps the camera and the scene's orientation from carrying over into the
    // foreground.
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    DrawTextWithCursor();
    TovuGL::PopMatrix();
    ScreenStyleDrawFg();
}

void EngineStateEnterText::Draw2d()
{
    ScreenStyleDraw2dBg();
    m_caption.Draw();
    ScreenStyleDraw2dFg();
}

void EngineStateEnterText::OnLeft(bool down)
{
    if (down && m_cursor > 0) {
        --m_cursor;
        RebuildText();
    }
}

void EngineStateEnterText::OnRight(bool down)
{
    if (down && m_cursor < static_cast<int>(m_text.size())) {
        ++m_cursor;
        RebuildText();
    }
}

void EngineStateEnterText::OnMousePos(int, int) {}

void EngineStateEnterText::OnMouseButton(bool, bool, bool) {}

void EngineStateEnterText::OnKey(char key, bool down)
{
    if (!down)
        return;
    if (key == kCharLineFeed || key == kCharReturn) {
        Accept();
        return;
    }
    if (IsEnterable(key)) {
        InsertChar(key);
    } else if ((key == kCharDelete || key == kCharBackspace) && m_cursor > 0) {
        // Both keys delete backwards: in "abc" with the cursor at 2, the 'b' at index 1 goes and
        // the cursor becomes 1. At cursor 0 the index would be -1, which wraps to a huge size_t,
        // hence the test above.
        m_text.erase(static_cast<size_t>(m_cursor - 1), 1);
        --m_cursor;
    }
    RebuildText();
}

void EngineStateEnterText::OnSpecialEvent(SpecialEvent* event)
{
    const SpecialEventPaste* paste = dynamic_cast<const SpecialEventPaste*>(event);
    if (!paste)
        return;
    // Pasted text becomes names and so file names and roster lines: it
    // passes the same filter as typing.
    for (char c : paste->GetText()) {
        // The length limit is tested per character, so one long paste can call OnTextTooLong many
        // times.
        if (IsEnterable(c))
            InsertChar(c);
    }
    RebuildText();
}

void EngineStateEnterText::Accept() {}

void EngineStateEnterText::Cancel() {}

void EngineStateEnterText::OnTextTooLong() {}

// Leaves the solids as they were; the caller rebuilds, which lets a paste do so once for all its
// characters. The cursor moves past each inserted character, so pasted text keeps its order.
void EngineStateEnterText::InsertChar(char c)
{
    if (static_cast<int>(m_text.size()) > m_maxLength) {
        OnTextTooLong();
        return;
    }
    m_text.insert(static_cast<size_t>(m_cursor), 1, c);
    ++m_cursor;
}

void EngineStateEnterText::RebuildText()
{
    SharedPtr<TextColourizerColourList> colours(new TextColourizerColourList);
    colours->AddColour(Colour(1.0f, 1.0f, 0.2f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.5f, 0.3f, 1.0f));
    colours->AddColour(Colour(0.9f, 1.0f, 0.5f, 1.0f));
    SingleTextFactory* factory = Singleton<SingleTextFactory>::Instance();
    // The cursor must lie between 0 and the text's length: substr throws for a start beyond the
    // end, while a start equal to the length gives an empty second part.
    const size_t cursor = static_cast<size_t>(m_cursor);
    m_textComposite = factory->Create(m_text.substr(0, cursor), colours.GetPtr(), false, 1.0f);
    m_widthBeforeCursor = GetSolidWidth(m_textComposite.GetPtr());
    m_afterCursor = factory->Create(m_text.substr(cursor), colours.GetPtr(), false, 1.0f);
    m_totalWidth = m_widthBeforeCursor + GetSolidWidth(m_afterCursor.GetPtr());
}

void EngineStateEnterText::DrawTextWithCursor()
{
    const float w = m_totalWidth;
    TovuGL::PushMatrix();
    // Centres the text on its total width. With w = 4 and 3 of it before the cursor, drawing
    // starts at x = -2.25 and the cursor's origin is at -2.25 + 3 + 0.25 = 1. The z shift grows
    // with the width.
    TovuGL::Translate(-w / 2.0f - kCursorGap, 0.0f, -w);
    if (m_textComposite)
        m_textComposite->Draw();
    TovuGL::Translate(m_widthBeforeCursor + kCursorGap, 0.0f, 0.0f);
    DrawCursor();
    if (m_afterCursor)
        m_afterCursor->Draw();
    TovuGL::PopMatrix();
}

void EngineStateEnterText::DrawCursor()
{
    SingleEngine* engine = Engine();
    // The fade advances only when a cursor is drawn. An overshoot is dropped: 0.3 less a frame of
    // 0.5 gives -0.2, which becomes 1.
    s_cursorBrightness -= engine->GetDeltaTime();
    if (s_cursorBrightness < 0.0f)
        s_cursorBrightness = 1.0f;
    engine->PushColour(1.0f, 1.0f, 1.0f, s_cursorBrightness);
    if (m_cursorSolid)
        m_cursorSolid->Draw();
    engine->PopColour();
}

void EngineStateEnterText::ClearEnteredText()
{
    m_text.clear();
    // Must precede the rebuild, since an old cursor would lie beyond the end of the emptied text.
    m_cursor = 0;
    RebuildText();
}

}

#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"
#include "scene/text/TextLeaf.h"

#include <string>

namespace Tovu {

class SolidComponent;

// A text screen with a one-line text entry: the text drawn in 3-D letters
// with a blinking cursor at the insertion point. Typing inserts letters,
// digits and spaces only; Backspace and Delete remove the character before
// the cursor; the left and right arrows move the cursor; Return calls
// Accept, even with nothing typed. A paste from the clipboard inserts the
// characters of its text that typing would insert and skips the rest, so no
// path separator, dot, line end, control or non-ASCII byte reaches the text.
//
// The length limit is config "enter-text-max": a character is refused (and
// OnTextTooLong called) only while the text is longer than that, so the
// text can reach the maximum + 1 characters.
//
// Each visit starts with an empty text; derived screens decide what Accept
// and Cancel do and may put a text in after activation. The space bar
// reaches a state as OnButton1, which the base leaves alone: screens that
// take spaces pass it on as OnKey(' ', down).
class EngineStateEnterText : public EngineStateText {
public:
    EngineStateEnterText();
    ~EngineStateEnterText() override;

    // Empties the text; the elapsed time is not restarted.
    void SetActive(bool active) override;
    // The maximum length (0 fails without a message), the background
    // texture config "file_bg" and the cursor solid config "cursor_solid";
    // false when one cannot be had (its loader has said why).
    bool Load() override;
    void Draw() override;
    void Draw2d() override;
    void OnLeft(bool down) override;
    void OnRight(bool down) override;
    // Without a menu of its own the screen ignores the mouse.
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnKey(char key, bool down) override;
    // Handles pastes only.
    void OnSpecialEvent(SpecialEvent* event) override;

    virtual void Accept();
    virtual void Cancel();
    virtual void OnTextTooLong();

    // Rebuilds both text solids and their widths after the text or the
    // cursor changed.
    void RebuildText();
    // Inserts at the cursor unless the text is longer than the maximum.
    void InsertChar(char c);
    void DrawTextWithCursor();
    void DrawCursor();
    void ClearEnteredText();

    // The characters typing and pasting may enter: ASCII letters, digits
    // and the space.
    static bool IsEnterable(char c);

    const std::string& GetEnteredText() const { return m_text; }
    int GetCursor() const { return m_cursor; }
    int GetMaxLength() const { return m_maxLength; }
    float GetWidthBeforeCursor() const { return m_widthBeforeCursor; }
    float GetTotalWidth() const { return m_totalWidth; }

protected:
    std::string m_text;
    // From 0 to the text's length.
    int m_cursor = 0;
    // The part from the cursor on; the part before it is the base's text
    // composite.
    SharedPtr<SolidComponent> m_afterCursor;
    SharedPtr<SolidComponent> m_cursorSolid;
    float m_widthBeforeCursor = 0.0f;
    float m_totalWidth = 0.0f;
    bool m_isMenuPressed = false;
    // Empty unless a derived screen fills it; drawn in the 2-D pass.
    TextLeaf m_caption;
    int m_maxLength = 0;
};

}

#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/SharedPtr.h"
#include "scene/sprites/TexturedQuad.h"
#include "gui/elements/GuiElement.h"

#include <deque>
#include <string>
#include <vector>

namespace Tovu {

// Hint numbers of Tutorial::ShowOnce, each shown once per player (number 2
// is unused).
constexpr int kHintFirstPetTask = 0;
constexpr int kHintNearPickUp = 1;
constexpr int kHintFirstHearts = 3;
constexpr int kHintPetEats = 4;
constexpr int kHintFoundCamera = 5;
constexpr int kHintCameraUsed = 6;
constexpr int kHintNearBlock = 7;
constexpr int kHintNearEgg = 8;
constexpr int kHintNearPet = 9;
constexpr int kHintBlockPickedUp = 10;
constexpr int kHintLockedGate = 11;
constexpr int kHintShopOpens = 12;
constexpr int kHintNearGrave = 13;
constexpr int kNumHints = 14;

// The text of a hint number, as the game shows it (through Localise); null
// for number 2 and for numbers outside the table.
const char* GetHintText(int hint);

// The zoo's tutorial box (Singleton<Tutorial>): the framed panel in which
// the game talks to the player. A message is split into pages at '@' and
// into lines at '$', each line word-wrapped to the box; a '*' as the very
// last character of a page is not shown and turns the page by itself after
// 5 seconds. A page types itself in one character at a time
// ("time-per-char" seconds each, never two in one frame); a click, the
// action key or the close button shows the rest of the page at once, then
// turns it; after the last page the box closes or shows the next message
// waiting. The first ten characters of a page cannot be skipped.
//
// Messages that arrive while one shows wait in order. Held, the box keeps
// its message: Show and Clear do nothing until EndHold (paging still works).
//
// The box lies between the rows "tutorial-top" and "tutorial-bottom" and
// the columns "tutorial-left" and "tutorial-right", read when the box is
// made. Main thread only.
class Tutorial {
public:
    Tutorial();
    ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Loads the close button ("close-tutorial-button.txt") and the box
    // texture. False after a message on standard output.
    bool Load();

    // Shows the message now, or queues it behind the one showing; nothing
    // while held.
    void Show(const std::string& text);
    // Shows the text unless the player's record has the hint's flag set,
    // and sets it (also when the box is held and drops the text). True when
    // the flag was new. Nothing, and false, when the player has no zoo
    // progress record to keep the flag in.
    static bool ShowOnce(const std::string& text, int hint, int player = 0);
    // The player's flag of the hint; false without a zoo progress record.
    static bool IsFlagSpent(int hint, int player = 0);

    // Once a frame: the reveal and the page that turns by itself.
    void Update();
    // Once a frame in the 2-D pass: the box (opening from its middle during
    // its first 0.1 seconds), the page's revealed text and the close button.
    void Draw();
    // The left button while the box shows: to the close button when the
    // mouse is over it, else a release anywhere turns the page.
    void OnMouseButton(bool down);
    // When the box shows, presses its close button (click sound, next page)
    // and answers true; otherwise false.
    bool PressClose();
    // Reveals the rest of the page, turns it or closes the box (or shows
    // the next message waiting).
    void NextPage();
    // Unless held: drops every page and waiting message and hides the box.
    void Clear();
    void StartHold() { m_isHeld = true; }
    void EndHold() { m_isHeld = false; }

    bool IsVisible() const { return m_isVisible; }
    bool IsActive() const { return m_isVisible; }
    bool IsHeld() const { return m_isHeld; }

    // What the box holds: the pages of the message showing (each its display
    // lines), the page shown, the characters of it revealed so far, the
    // seconds since it was shown, whether it turns by itself, and the
    // messages waiting.
    const std::vector<std::vector<std::string>>& GetPages() const { return m_pages; }
    int GetPageIndex() const { return m_page; }
    int GetRevealed() const { return m_revealed; }
    float GetTime() const { return m_time; }
    bool IsAutoAdvance() const { return m_isAutoAdvance; }
    const std::deque<std::string>& GetQueue() const { return m_queue; }
    // The message showing as it was given; empty when none shows.
    const std::string& GetShowingText() const { return m_showingText; }
    // The last messages the box took (shown or queued, at most
    // kKeptShownTexts), in order of arrival, since it was made or Reset.
    static constexpr size_t kKeptShownTexts = 32;
    const std::vector<std::string>& GetShownTexts() const { return m_shownTexts; }
    SharedPtr<GuiElement> GetCloseButton() const { return m_closeButton; }
    // Back to the box as made, the loaded button and texture kept.
    void Reset();

private:
    // Splits the message into its pages and shows the first.
    void ShowNow(const std::string& text);
    void SetUpPage();
    // The display lines of one page of a message.
    static std::vector<std::string> PageLines(const std::string& page, float width);
    // The row of a page's first line: centred in the box, but high enough
    // for the lowest line that reaches the close button's columns to stand
    // clear above the button.
    float FirstLineRow(const std::vector<std::string>& lines) const;
    // The box's top edge for the page showing: its own, or higher where the
    // page's lines begin above it.
    float BoxTop() const;
    void DrawBox(float scale);

    std::vector<std::vector<std::string>> m_pages;
    SharedPtr<GuiElement> m_closeButton;
    bool m_isVisible = false;
    float m_time = 0.0f;
    bool m_isAutoAdvance = false;
    float m_autoAdvanceTime = 5.0f;
    int m_revealed = 0;
    TexturedQuad m_box;
    Colour m_boxColour{1, 1, 1, 0.8f};
    int m_page = 0;
    std::deque<std::string> m_queue;
    bool m_isHeld = false;

    float m_top = 0.0f;
    float m_left = 0.0f;
    float m_bottom = 0.0f;
    float m_right = 0.0f;
    std::string m_showingText;
    // The part of a line shown while it is revealed.
    std::string m_lineShown;
    std::vector<std::string> m_shownTexts;
};

}

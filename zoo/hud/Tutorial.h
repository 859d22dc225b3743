#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Tovu {

// STAND-IN for the zoo's tutorial box (Singleton<Tutorial>) until it is
// built: it keeps the texts it was asked to show, in order, spends the
// show-once flags of player 0's progress record, and draws nothing. In the real box '$' breaks
// a line, '@' a page and a '*' at the end of a page turns it by itself.
// The stand-in shows a message as its pages ('@'), each whole at once, one
// message at a time, the others waiting; the close button (PressClose,
// NextPage) turns the page, and after the last page shows the next message
// or closes the box.
class Tutorial {
public:
    // Queues the text behind what is shown.
    void Show(const std::string& text);
    // The stand-in shows every page whole at once: nothing to reveal.
    void Update() {}
    // When the box shows, turns the page as its close button does and
    // answers true; otherwise false.
    bool PressClose();
    // The next page, else the next message waiting, else the box closes.
    void NextPage();
    bool IsVisible() const { return !m_pages.empty(); }
    bool IsActive() const { return IsVisible(); }
    int GetPageIndex() const { return m_page; }
    // Shows the text unless flag index of player 0 is already spent, then
    // spends it.
    void ShowOnce(const std::string& text, int flagIndex);
    // Empties the box and the queue.
    void Clear();
    // Keeps the box open until it is closed by hand.
    void StartHold() { m_isHeld = true; }
    bool IsHeld() const { return m_isHeld; }

    // Every text shown since the last Reset, in order; Clear does not
    // forget them.
    const std::vector<std::string>& GetShownTexts() const { return m_shown; }
    // What the box holds now: the texts shown since the last Clear.
    const std::vector<std::string>& GetQueue() const { return m_queue; }
    // Player 0's tutorial flag when player 0 has a zoo progress record, the
    // box's own otherwise.
    bool IsFlagSpent(int flagIndex) const;
    // Back to a new box: nothing shown, no flag spent, not held.
    void Reset();

private:
    void ShowNow(const std::string& text);

    std::vector<std::string> m_shown;
    std::vector<std::string> m_queue;
    // The pages of the message showing, the page shown, the messages
    // waiting.
    std::vector<std::string> m_pages;
    int m_page = 0;
    std::deque<std::string> m_waiting;
    std::set<int> m_spentFlags;
    bool m_isHeld = false;
};

}

#pragma once

#include <set>
#include <string>
#include <vector>

namespace Tovu {

// STAND-IN for the zoo's tutorial box (Singleton<Tutorial>) until it is
// built: it keeps the texts it was asked to show, in order, spends the
// show-once flags of player 0's progress record, and draws nothing. In the real box '$' breaks
// a line, '@' a page and a '*' at the end of a page turns it by itself.
class Tutorial {
public:
    // The zoo-play state's calls, at the places the real box takes them:
    // nothing to load, move, draw or click yet. The box counts as visible
    // and active while it holds a text.
    bool Load() { return true; }
    void Update() {}
    void Draw() {}
    void OnMouseButton(bool down) { (void)down; }
    bool IsVisible() const { return !m_queue.empty(); }
    bool IsActive() const { return IsVisible(); }

    // Queues the text behind what is shown.
    void Show(const std::string& text);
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
    std::vector<std::string> m_shown;
    std::vector<std::string> m_queue;
    std::set<int> m_spentFlags;
    bool m_isHeld = false;
};

}

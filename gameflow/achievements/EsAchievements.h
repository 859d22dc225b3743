#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu {

class Font;
class GuiLayout;
class TextWriter;

// The achievements screen ("achievements"): player 0's achievements and
// rating (AchManager) scroll up the screen, each label with its value below
// it in letters twice the size, over the layout "achievements-gui.txt".
// Entering rebuilds the list and starts it at row 10; by default it rises a
// row a second ("ach-vel") and rows past "ach-max-y" are not drawn. The
// screen leaves for its next state, which whoever opens it sets: at once by
// the layout's "ok-button", or with a fade once the row below the last
// drawn entry has risen above row 5. It never times out, and the zoo
// server's replies are handled while it shows. Quitting the program while
// it shows is its next state's quit (PassQuitToNextState): opened from the
// pause menu it saves the running zoo as the pause menu does; after the
// pause menu's save and leave, its next state is the title, which saves
// nothing.
class EsAchievements : public EngineStateText {
public:
    static constexpr const char* kStateName = "achievements";

    EsAchievements();
    ~EsAchievements() override;

    // Loads the layout; false, after "Failed to load achievements GUI" on
    // standard output, when it cannot be loaded.
    bool Load() override;
    void SetActive(bool active) override;
    void Update() override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnTimeout() override;
    void OnQuit() override;

    // The text row at which the list starts this frame.
    float GetScrollRow() const { return m_scrollRow; }
    int GetNumEntries() const { return m_numEntries; }
    // Null until loaded.
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    // The row below the last entry drawn, or the scroll row when none was.
    float DrawEntries();
    static void PrintValue(TextWriter& writer, Font& font, float row, const std::string& text, float size);

    SharedPtr<GuiLayout> m_layout;
    float m_scrollRow = 0.0f;
    int m_numEntries = 0;
};

}

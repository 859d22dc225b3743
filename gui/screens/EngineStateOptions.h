#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/sprites/TexturedQuad.h"
#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu {

class GuiMenu;

// The options screen ("options"): a menu of four items flying in from
// below (sound, music, full screen, back), an icon beside the sound and
// music items showing whether each is on, and a notice asking for a
// restart while the full-screen choice differs from the one the program
// started with. The switches write "gs.cfg" at once (see OptionToggles).
//
// Whoever opens the screen sets its next state first; the back item
// returns there. A back item with no next state, or one naming no
// registered state, does nothing. The game clock is paused while the
// screen is current. Quitting the program while it shows is the next
// state's quit (PassQuitToNextState): options opened from the pause menu
// save the running zoo as the pause menu does.
class EngineStateOptions : public EngineStateText {
public:
    static constexpr const char* kStateName = "options";

    EngineStateOptions();
    ~EngineStateOptions() override;

    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnQuit() override;

    // Null until loaded.
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    // Whether the restart notice shows in the next 2-D pass.
    bool IsRestartNoticeShown() const;

private:
    void DrawVolumeIcon(float volume, float top);

    SharedPtr<GuiMenu> m_menu;
    TexturedQuad m_soundOnIcon;
    TexturedQuad m_soundOffIcon;
    // The "fullscreen" setting at the screen's first 2-D pass: the mode
    // the program runs in, since a new choice applies at the next start.
    std::string m_fullScreenAtStart;
    bool m_isFullScreenSeen = false;
};

// The back item's action: changes at once to the next state of the current
// state, unless that name is empty or names no registered state.
void ChangeToNextStateOfCurrent();

// Changes at once to the named state, unless the name is empty or names no
// registered state; then nothing happens. Whether the name was followed.
bool ChangeStateIfRegistered(const std::string& name);

}

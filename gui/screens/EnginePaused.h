#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/sprites/TexturedQuad.h"
#include "gui/elements/GuiElement.h"
#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu {

// The engine's pause menu, for a game that registers it (the pet game has
// a menu of its own and constructs none): a column of buttons to resume
// the game ("pet-main"), quit the game, and switch sound effects, music and
// full screen, with icons beside the sound and music buttons showing
// whether each is on and a notice asking for a restart while the
// full-screen choice differs from the one the program started with. The
// game clock is paused while the menu is current.
//
// What quitting the game means belongs to the game: it gives the action
// (SetQuitGameAction); without one the button does nothing. A button file
// that cannot be loaded leaves its button out.
class EnginePaused : public EngineStateText {
public:
    static constexpr const char* kGameStateName = "pet-main";

    enum Button { Resume, QuitGame, Sound, Music, FullScreen, kNumButtons };

    EnginePaused();
    ~EnginePaused() override;

    // The buttons, then the two icons; false when an icon cannot be had.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    // The space bar does nothing here.
    void OnButton1(bool down) override;

    // The quit-game button's action; null for none.
    void SetQuitGameAction(GuiElement::CommandFunc action);

    // Null until loaded, or when its file could not be loaded.
    GuiElement* GetButton(Button button) const { return m_buttons[button].GetPtr(); }
    // Whether the restart notice shows in the next 2-D pass.
    bool IsRestartNoticeShown() const;

private:
    void DrawVolumeIcon(float volume, float top);

    SharedPtr<GuiElement> m_buttons[kNumButtons];
    TexturedQuad m_soundOnIcon;
    TexturedQuad m_soundOffIcon;
    GuiElement::CommandFunc m_quitGameAction = nullptr;
    // The "fullscreen" setting at the menu's first 2-D pass.
    std::string m_fullScreenAtStart;
    bool m_isFullScreenSeen = false;
};

}

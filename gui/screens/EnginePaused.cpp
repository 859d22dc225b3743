/*
 * Runs a menu of five buttons with two icons and a restart notice. Load builds the buttons from a
 * table and goes on when one is missing, so drawing and click code test each pointer. SetActive
 * ties the engine's paused flag to the menu being current. Draw2d reads the volumes and the
 * full-screen setting afresh in each pass, so a toggle shows up without any message from its
 * button.
 */
#include "gui/screens/EnginePaused.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiButton.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/OptionToggles.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

constexpr const char* kAlphaFile = "vant-exit-a.bmp";
constexpr float kButtonWidth = 8.0f;
constexpr float kButtonHeight = 2.0f;
constexpr float kButtonLeft = 8.0f;
constexpr float kFirstRowTop = 2.3f;
constexpr float kRowSpacing = 2.25f;
// The icons beside the sound and music buttons.
constexpr float kIconLeft = 18.0f;
constexpr float kIconRight = 20.0f;
constexpr float kIconHeight = 2.0f;
// This and kMusicIconTop equal the tops Load gives rows 2 and 3: 2.3 + 2 * 2.25 = 6.8 and 2.3 + 3
// * 2.25 = 9.05. Changing the first row or the spacing means changing both.
constexpr float kSoundIconTop = 6.8f;
constexpr float kMusicIconTop = 9.05f;
constexpr float kNoticeRow = 15.0f;

void ResumeGame()
{
    ChangeStateIfRegistered(EnginePaused::kGameStateName);
}

std::string FullScreenSetting()
{
    return Engine()->GetGameState()->Get("fullscreen");
}

}

EnginePaused::EnginePaused() = default;

EnginePaused::~EnginePaused() = default;

void EnginePaused::SetQuitGameAction(GuiElement::CommandFunc action)
{
    // Stored as well as passed on, so the action may be set before or after Load: without a button
    // yet, Load picks it up from the member.
    m_quitGameAction = action;
    if (m_buttons[QuitGame])
        m_buttons[QuitGame]->SetCommandFunc(action);
}

bool EnginePaused::Load()
{
    // Loaded as every text screen's background is, but not drawn.
    m_background.Load(Engine()->GetConfigValue("paused_bg"), "");
    // Entries must stand in the order of the Button enum, because entry i is stored in
    // m_buttons[i].
    const struct {
        const char* file;
        int row;
        GuiElement::CommandFunc action;
    } kSpecs[kNumButtons] = {
        {"vant-resume-button.txt", 0, ResumeGame},     {"vant-quit-game.txt", 1, m_quitGameAction},
        {"vant-sound.txt", 2, ToggleSound},        {"vant-music.txt", 3, ToggleMusic},
        {"vant-fullscreen.txt", 4, ToggleFullScreen},
    };
    for (int i = 0; i < kNumButtons; ++i) {
        SharedPtr<GuiElement> button(new GuiButton);
        if (!button->OpenAndLoad(kSpecs[i].file))
            continue;
        button->SetSize(kButtonWidth, kButtonHeight);
        button->SetLocalPos(kFirstRowTop + float(kSpecs[i].row) * kRowSpacing, kButtonLeft);
        button->SetCommandFunc(kSpecs[i].action);
        m_buttons[i] = button;
    }
    // Both icons are loaded before either result is tested, so a failure of the first does not
    // skip the second.
    const bool isOnLoaded = m_soundOnIcon.Load("sound.bmp", kAlphaFile);
    const bool isOffLoaded = m_soundOffIcon.Load("no-sound.bmp", kAlphaFile);
    return isOnLoaded && isOffLoaded;
}

void EnginePaused::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    SingleEngine* engine = Engine();
    engine->GetScreenShake().Reset();
    engine->SetPaused(active);
}

void EnginePaused::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

// False before the first 2-D pass, when there is no starting value to compare with. Switching back
// to the starting value hides the notice again.
bool EnginePaused::IsRestartNoticeShown() const
{
    return m_isFullScreenSeen && FullScreenSetting() != m_fullScreenAtStart;
}

void EnginePaused::DrawVolumeIcon(float volume, float top)
{
    // A volume of exactly 0 counts as off.
    TexturedQuad& icon = volume > 0.0f ? m_soundOnIcon : m_soundOffIcon;
    icon.Draw(top, kIconLeft, top + kIconHeight, kIconRight);
}

void EnginePaused::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (!m_isFullScreenSeen) {
        m_fullScreenAtStart = FullScreenSetting();
        m_isFullScreenSeen = true;
    }
    for (const SharedPtr<GuiElement>& button : m_buttons) {
        if (button)
            button->Render();
    }
    // Without a sound player there is no volume to read, and neither icon is drawn.
    if (const SharedPtr<SoundPlayer> player = Engine()->GetSoundPlayer()) {
        DrawVolumeIcon(player->GetWavMaxVolume(), kSoundIconTop);
        DrawVolumeIcon(player->GetSongMaxVolume(), kMusicIconTop);
    }
    if (IsRestartNoticeShown()) {
        if (TextWriter* writer = TextWriter::Get())
            writer->PrintCentre(kNoticeRow, Localise("Please restart the game to change screen setting."));
    }
    ScreenStyleDraw2dFg();
}

void EnginePaused::OnMouseButton(bool down, bool, bool)
{
    const Button order[] = {Resume, FullScreen, Sound, Music, QuitGame};
    // The loop does not stop at the button that was hit; each loaded one gets the event.
    for (const Button button : order) {
        // Held here: a click that leaves the menu must not let the button
        // go in the middle of its own handling.
        const SharedPtr<GuiElement> element = m_buttons[button];
        if (element)
            element->OnMouseButton(down, false, false);
    }
}

void EnginePaused::OnButton1(bool) {}

}

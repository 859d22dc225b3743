/*
 * Builds a settings menu from a file, binds its items to actions by position and shows the current
 * sound state beside it. Load puts the menu in place; activation, drawing and clicks all check for
 * it first, so they do nothing with it until then. Activation pauses the engine and restarts the
 * items' flight, and the first 2-D pass records the setting that the restart notice is later
 * compared with. The two state-changing functions outside the class are shared helpers: other
 * screens' button commands also go through ChangeStateIfRegistered.
 */
#include "gui/screens/EngineStateOptions.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/screens/OptionToggles.h"
#include "gui/screens/QuitToNextState.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

// The comma expression registers the screen during static initialisation and then yields true; the
// constant exists only to make that call run.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EngineStateOptions::kStateName,
                                                               new EngineStateOptions),
     true);

constexpr const char* kMenuFile = "options-menu.txt";
constexpr const char* kButtonFile = "player-name-button.txt";
constexpr const char* kAlphaFile = "gui-round-1-a.bmp";
constexpr float kMenuTop = 3.0f;
// The items start below the screen and arrive one after another.
constexpr float kFlightStartTop = 20.0f;
constexpr float kFlightSeconds = 0.25f;
constexpr float kFlightDelayPerItem = 0.1f;
// The icon column beside the sound and music items.
constexpr float kIconLeft = 18.5f;
constexpr float kIconRight = 20.5f;
constexpr float kIconTop = 3.3f;
constexpr float kIconHeight = 2.0f;
// Larger than the icon height of 2.0, so the music icon starts 0.25 below the bottom of the sound
// icon.
constexpr float kMusicIconDrop = 2.25f;
constexpr float kNoticeRow = 15.0f;

// Settings are read once, as the program first needs them: a change to the
// configuration later in the run does not move the screen.
float MenuLeft()
{
    static const float s_left = Engine()->GetConfigFloat("vant_choose_button_x1");
    return s_left;
}

float ItemSpacing()
{
    static const float s_spacing = Engine()->GetConfigFloat("vant_choose_button_h_space");
    return s_spacing;
}

float IconTop()
{
    static const float s_top = kIconTop + Engine()->GetConfigFloat("icon-y-adjust");
    return s_top;
}

std::string FullScreenSetting()
{
    return Engine()->GetGameState()->Get("fullscreen");
}

}

void ChangeToNextStateOfCurrent()
{
    // Held for the whole function, so the state whose next name is being followed stays alive
    // through the change.
    const SharedPtr<EngineState> current = Engine()->GetCurrentState();
    if (!current)
        return;
    ChangeStateIfRegistered(current->GetNextState());
}

bool ChangeStateIfRegistered(const std::string& name)
{
    if (name.empty() || !Engine()->GetEngineState(name))
        return false;
    Engine()->ChangeState(name, 1);
    return true;
}

EngineStateOptions::EngineStateOptions() = default;

EngineStateOptions::~EngineStateOptions() = default;

// The menu is stored only once it has loaded and has enough items, so a failure before that leaves
// m_menu untouched. An icon that fails to load still makes the result false, but the menu is
// already in place by then.
bool EngineStateOptions::Load()
{
    SingleEngine* engine = Engine();
    // The background is loaded as every text screen's is, but not drawn:
    // the screen style paints behind the menu.
    m_background.Load(engine->GetConfigValue("paused_bg"), "");

    SharedPtr<ButtonCreator> creator(new SendableButtonCreator);
    creator->SetSize(engine->GetConfigFloat("vant_choose_button_w"), engine->GetConfigFloat("vant_choose_button_h"));
    creator->SetButtonFile(kButtonFile);
    SharedPtr<GuiMenu> menu(new GuiMenu);
    menu->SetButtonCreator(creator);
    menu->SetFont(GetGameFont());

    File file(true, File::kImplGlue);
    if (!file.OpenRead(kMenuFile)) {
        file.ReportError("Couldn't open Options menu file");
        return false;
    }
    if (!menu->Load(&file)) {
        file.ReportError("Failed to load Options menu file");
        return false;
    }
    // Matched to the menu file's items by index: item 0 toggles sound, 1 music, 2 full screen, and
    // 3 goes back. Reordering the file without reordering this array gives the items the wrong
    // actions.
    static const GuiElement::CommandFunc kActions[] = {&ToggleSound, &ToggleMusic, &ToggleFullScreen,
                                                       &ChangeToNextStateOfCurrent};
    constexpr int kNumActions = static_cast<int>(sizeof(kActions) / sizeof(kActions[0]));
    // Checked before the loop because it fetches children 0 to 3 without testing them. Further
    // items are accepted but get no action here.
    if (menu->GetNumChildren() < kNumActions) {
        file.ReportError("Expected " + std::to_string(kNumActions) + " items in the Options menu file");
        return false;
    }
    for (int i = 0; i < kNumActions; ++i)
        menu->GetChild(i)->SetCommandFunc(kActions[i]);
    menu->SetLocalPos(kMenuTop, MenuLeft());
    m_menu = menu;

    const bool isOnLoaded = m_soundOnIcon.Load("sound.bmp", kAlphaFile);
    const bool isOffLoaded = m_soundOffIcon.Load("no-sound.bmp", kAlphaFile);
    return isOnLoaded && isOffLoaded;
}

void EngineStateOptions::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    SingleEngine* engine = Engine();
    engine->GetScreenShake().Reset();
    // Follows the flag both ways: entering pauses, and leaving unpauses whatever the state was
    // before.
    engine->SetPaused(active);
    if (!active || !m_menu)
        return;
    const float spacing = ItemSpacing();
    for (int i = 0; i < m_menu->GetNumChildren(); ++i) {
        auto* item = dynamic_cast<GuiSendable*>(m_menu->GetChild(i).GetPtr());
        if (!item)
            continue;
        item->SetLocalPos(kFlightStartTop, 0.0f);
        // The row comes second here but first in SetLocalPos above. Item 0 is sent to row 0 with a
        // time of 0.25, and item 2 to twice the spacing with 0.1 * 2 + 0.25 = 0.45, which staggers
        // the arrivals.
        item->SendTo(0.0f, float(i) * spacing, kFlightDelayPerItem * float(i) + kFlightSeconds);
    }
}

void EngineStateOptions::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

bool EngineStateOptions::IsRestartNoticeShown() const
{
    // False until the first 2-D pass has recorded a value. The comparison is with that value, so
    // switching full screen and then switching it back hides the notice again.
    return m_isFullScreenSeen && FullScreenSetting() != m_fullScreenAtStart;
}

void EngineStateOptions::DrawVolumeIcon(float volume, float top)
{
    // A volume of exactly zero counts as off; any level above it, however low, shows the on icon.
    TexturedQuad& icon = volume > 0.0f ? m_soundOnIcon : m_soundOffIcon;
    icon.Draw(top, kIconLeft, top + kIconHeight, kIconRight);
}

void EngineStateOptions::Draw2d()
{
    ScreenStyleDraw2dBg();
    // Recorded once and kept across later visits, so reopening the screen does not make a changed
    // setting the new baseline.
    if (!m_isFullScreenSeen) {
        m_fullScreenAtStart = FullScreenSetting();
        m_isFullScreenSeen = true;
    }
    if (m_menu)
        m_menu->Render();
    if (const SharedPtr<SoundPlayer> player = Engine()->GetSoundPlayer()) {
        DrawVolumeIcon(player->GetWavMaxVolume(), IconTop());
        DrawVolumeIcon(player->GetSongMaxVolume(), IconTop() + kMusicIconDrop);
    }
    if (IsRestartNoticeShown()) {
        if (TextWriter* writer = TextWriter::Get())
            writer->PrintCentre(kNoticeRow, Localise("$$$5"));
    }
    ScreenStyleDraw2dFg();
}

void EngineStateOptions::OnMouseButton(bool down, bool, bool)
{
    if (m_menu)
        m_menu->OnMouseButton(down, false, false);
}

void EngineStateOptions::OnQuit()
{
    PassQuitToNextState(*this);
}

}

/*
 * Flips the sound, music and full-screen settings. The two volume switches take the current level
 * from the running sound player, give the player the flipped level and write the same number to
 * the game state. The full-screen switch works on the stored text alone.
 */
#include "gui/screens/OptionToggles.h"

#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

float Flipped(float volume)
{
    // The old level is not remembered: 0.5 goes to 0, and the next flip gives 1.
    return volume == 0.0f ? 1.0f : 0.0f;
}

}

void ToggleSound()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const SharedPtr<SoundPlayer> player = engine->GetSoundPlayer();
    // Without a player there is no level to flip, so the saved setting stays as it is.
    if (!player)
        return;
    const float volume = Flipped(player->GetWavMaxVolume());
    player->SetWavMaxVolume(volume);
    engine->GetGameState()->SetFloat("sound", volume, true);
}

void ToggleMusic()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const SharedPtr<SoundPlayer> player = engine->GetSoundPlayer();
    if (!player)
        return;
    const float volume = Flipped(player->GetSongMaxVolume());
    player->SetSongMaxVolume(volume);
    engine->GetGameState()->SetFloat("music", volume, true);
}

void ToggleFullScreen()
{
    GameState* settings = Singleton<SingleEngine>::Instance()->GetGameState();
    settings->Set("fullscreen", settings->Get("fullscreen") == "y" ? "n" : "y", true);
}

}

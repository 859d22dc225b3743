// The engine's sound: effects and songs by file name through the installed
// sound player.
#include "engine/core/SingleEngine.h"

#include "foundation/files/File.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"

namespace Tovu {

void SingleEngine::SetSoundPlayer(SharedPtr<SoundPlayer> player)
{
    m_soundPlayer = player;
    // The repeat limiter plays through the engine and counts engine time.
    SingleSoundFxManager* limiter = SingleSoundFxManager::Instance();
    limiter->SetPlayer([](const std::string& name, float volume) {
        return Singleton<SingleEngine>::Instance()->PlayWav(name, volume);
    });
    limiter->SetClock([] { return Singleton<SingleEngine>::Instance()->GetElapsedTime(); });
}

SharedPtr<SoundPlayer> SingleEngine::GetSoundPlayer() const
{
    return m_soundPlayer;
}

bool SingleEngine::PlayWav(const std::string& name, float volume)
{
    if (!m_soundPlayer)
        return false;
    return m_soundPlayer->PlayWav(File::GetRoot() + name, volume);
}

bool SingleEngine::PlaySong(const std::string& name)
{
    if (!m_soundPlayer)
        return false;
    if (name == m_songName)
        return true;
    m_soundPlayer->StopSong();
    const bool isPlaying = m_soundPlayer->PlaySong(File::GetRoot() + name);
    // Only a song that started counts as playing: a failed start is tried
    // again on the next call.
    m_songName = isPlaying ? name : std::string();
    return isPlaying;
}

}

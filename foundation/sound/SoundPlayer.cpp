/*
 * Implements the silent player: play requests report success without looking at the name, while
 * the volumes and the archive are kept for derived players to read.
 */
#include "foundation/sound/SoundPlayer.h"

#include "foundation/files/GlueFile.h"

namespace Tovu {

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::PlayWav(const std::string&, float)
{
    return true;
}

bool SoundPlayer::PlaySong(const std::string&)
{
    return true;
}

void SoundPlayer::StopSong()
{
}

void SoundPlayer::Update()
{
}

void SoundPlayer::SetWavMaxVolume(float volume)
{
    // Stored as given, without clamping to 0..1.
    m_wavMaxVolume = volume;
}

void SoundPlayer::SetSongMaxVolume(float volume)
{
    m_songMaxVolume = volume;
}

void SoundPlayer::SetGlueFile(const SharedPtr<GlueFile>& glueFile)
{
    m_glueFile = glueFile;
}

}

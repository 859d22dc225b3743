#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>

namespace Tovu {

class GlueFile;

// The engine's sound player: short effects (WAV samples), one looping song
// (a tracker module) at a time, and the volumes that scale them. This base
// is the silent player: it accepts every request and plays nothing, which
// makes it a valid player wherever no audio is wanted (tests, no device).
// BassSoundPlayer plays for real.
//
// Volumes are factors: 0 silences, 1 is full. Once an archive is attached,
// every effect and song is read from it by its bare file name.
class SoundPlayer : public Shareable {
public:
    SoundPlayer();
    ~SoundPlayer() override;

    // volume is the call's own factor, multiplied by the effects volume.
    virtual bool PlayWav(const std::string& name, float volume);
    // Starts the song, looping until stopped; the song playing before is not
    // stopped here.
    virtual bool PlaySong(const std::string& name);
    virtual void StopSong();
    // Called once a frame by the engine.
    virtual void Update();
    // Applies to effects started later; those already playing keep theirs.
    virtual void SetWavMaxVolume(float volume);
    virtual void SetSongMaxVolume(float volume);

    float GetWavMaxVolume() const { return m_wavMaxVolume; }
    float GetSongMaxVolume() const { return m_songMaxVolume; }

    void SetGlueFile(const SharedPtr<GlueFile>& glueFile);
    const SharedPtr<GlueFile>& GetGlueFile() const { return m_glueFile; }

protected:
    float m_wavMaxVolume = 1.0f;
    float m_songMaxVolume = 1.0f;
    SharedPtr<GlueFile> m_glueFile;
};

}

#pragma once
#include "foundation/sound/SoundPlayer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {

// The sound player that plays: effects and songs through the system mixer,
// organ notes through a MIDI synthesiser with a sound font, mixed into the
// same output (44.1 kHz). The back end lives in SoundPlayerMixer.cpp.
//
// Samples and songs are loaded once and kept by name for the player's life.
// One sample sounds at most kMaxPlaybacks times at once; a further playback
// takes over the one that has played longest.
//
// A device that cannot be opened is reported at construction; the player
// then stays usable and every later sound fails with its own message.
//
// The MIDI synthesiser is one for the whole process: it exists from the
// first successful MidiInit to the end of the program, and notes before
// that do nothing.
class ByteBuffer;

class BassSoundPlayer : public SoundPlayer {
public:
    static const int kMaxPlaybacks = 6;

    BassSoundPlayer();
    ~BassSoundPlayer() override;

    bool PlayWav(const std::string& name, float volume) override;
    bool PlaySong(const std::string& name) override;
    void StopSong() override;
    void Update() override;
    void SetSongMaxVolume(float volume) override;

    // Loads the sound font and starts the synthesiser. When soundFontFile
    // cannot be loaded the fallback font (SetFallbackSoundFont) is tried;
    // when that fails too, nothing else happens.
    void MidiInit(const char* soundFontFile);
    // Key 0 is middle C (MIDI note 60); key k is note k + 60, struck at full
    // velocity on MIDI channel 0.
    void MidiNoteOn(int key);
    void MidiNoteOff(int key);

    // The sound font tried when the one MidiInit names cannot be loaded;
    // by default the General MIDI font that the setup script installs.
    static void SetFallbackSoundFont(const std::string& path);
    static const std::string& GetFallbackSoundFont();
    // For diagnostics and tests, on the main thread: the MIDI notes that
    // the synthesiser took and that have not been released, in ascending
    // order; and the number of voices it sounds, released ones included
    // until they have died away.
    static std::vector<int> GetMidiNotesOn();
    static int GetMidiVoiceCount();
    // For tests, on the main thread: the calls of MidiInit, the sound fonts
    // loaded, the note-ons the synthesiser took and the note-offs sent to
    // it, since the start of the process.
    struct MidiCounts {
        int inits = 0;
        int fontLoads = 0;
        int notesOn = 0;
        int notesOff = 0;
    };
    static MidiCounts GetMidiCounts();

private:
    struct Sample;
    struct Song;

    // What an effect or song is cached under: the bare name in lower case
    // when an archive is attached, the whole name otherwise.
    std::string CacheKey(const std::string& name) const;
    // The bytes of the archive member of name's bare name; false when there
    // are none. A missing member is reported as notInArchive + member name.
    bool ReadMember(const std::string& name, const char* notInArchive, ByteBuffer& bytes,
        uint32_t& size);
    // Forgets everything loaded from an archive other than the current one.
    void CheckArchive();
    Sample* FindOrLoadSample(const std::string& name);
    Song* FindOrLoadSong(const std::string& name);
    // The channel for a new playback of sample, or -1 when none is free.
    int ChooseChannel(Sample& sample);

    struct ChannelPlay {
        const Sample* sample = nullptr;
        unsigned play = 0;
    };

    bool m_isOpen = false;
    std::map<std::string, std::unique_ptr<Sample>> m_samples;
    std::map<std::string, std::unique_ptr<Song>> m_songs;
    // What each mixer channel plays: the sample and the playback's number.
    std::vector<ChannelPlay> m_channelPlays;
    unsigned m_nextPlay = 1;
    // The song started last, null before the first: the music channel.
    Song* m_musicChannel = nullptr;
    // The archive the caches were filled from.
    SharedPtr<GlueFile> m_cachedArchive;
};

}

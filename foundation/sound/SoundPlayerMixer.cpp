#include "foundation/sound/BassSoundPlayer.h"

#include "foundation/sound/MidiSynth.h"
#include "foundation/files/ByteBuffer.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>

namespace Tovu {

namespace {

const int kOutputRate = 44100;
const int kOutputChunkFrames = 1024;
// Enough for six playbacks each of a handful of effects at once.
const int kMixerChannels = 32;
const int kMidiVelocity = 127;
const int kMidiMiddleC = 60;
const float kMidiGain = 0.5f;

// The synthesiser of the whole process; the mixing thread reads it.
std::atomic<MidiSynth*> s_midiSynth{nullptr};
// The notes struck and not yet released, kept on the main thread: the
// synthesiser's own voice list may be read only on its mixing thread.
std::set<int> s_heldNotes;
BassSoundPlayer::MidiCounts s_midiCounts;
// The output format, known once the mixer is open; the MIDI mix follows it.
std::atomic<int> s_outputRate{kOutputRate};
std::atomic<int> s_outputChannels{2};
std::atomic<bool> s_isOutputS16{true};

std::string& FallbackSoundFont()
{
    static std::string path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    return path;
}

// Adds the synthesiser's output to what the mixer has mixed. Runs on the
// mixer's thread, once per output buffer.
void MixMidi(void*, Uint8* stream, int length)
{
    MidiSynth* synth = s_midiSynth.load();
    const int channels = s_outputChannels.load();
    if (!synth || !s_isOutputS16.load() || channels < 1)
        return;
    synth->MixInto(reinterpret_cast<int16_t*>(stream), length / (2 * channels), channels);
}

// At exit: the mixing thread lets go of the synthesiser before it goes.
// Setting the post-mix hook locks the output, so once it returns the hook
// is neither running nor called again.
void FreeMidi()
{
    Mix_SetPostMix(nullptr, nullptr);
    delete s_midiSynth.exchange(nullptr);
    s_heldNotes.clear();
}

// A volume factor as the whole number 0..100, the fraction dropped.
int WholeVolume(float factorTimes100)
{
    // Clamped before the conversion, which is undefined for values an int
    // cannot hold; NaN counts as silence.
    if (!(factorTimes100 > 0.0f))
        return 0;
    return static_cast<int>(std::min(factorTimes100, 100.0f));
}

// 0..100 on the mixer's scale of 0..MIX_MAX_VOLUME.
int MixerVolume(int volume)
{
    return volume * MIX_MAX_VOLUME / 100;
}

}

struct BassSoundPlayer::Sample {
    ~Sample()
    {
        // Freeing a chunk stops the channels that play it.
        Mix_FreeChunk(chunk);
    }
    Mix_Chunk* chunk = nullptr;
    // The playbacks started, oldest first: (channel, playback number).
    std::deque<std::pair<int, unsigned>> plays;
};

struct BassSoundPlayer::Song {
    ~Song()
    {
        Mix_FreeMusic(music);
    }
    Mix_Music* music = nullptr;
    // The module's bytes, which the mixer reads while the song lives.
    std::vector<unsigned char> bytes;
};

BassSoundPlayer::BassSoundPlayer()
{
    const SDL_version* linked = Mix_Linked_Version();
    const int expected = (SDL_MIXER_MAJOR_VERSION << 8) | SDL_MIXER_MINOR_VERSION;
    const int found = (linked->major << 8) | linked->minor;
    if (linked->major != SDL_MIXER_MAJOR_VERSION || linked->minor < SDL_MIXER_MINOR_VERSION) {
        ReportError("Unexpected BASS version: expected " + ToHexString(expected) + " got: "
            + ToHexString(found));
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportError("BASS: Can't initialize device");
    } else {
        Mix_Init(MIX_INIT_MOD);
        if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kOutputChunkFrames) != 0) {
            ReportError("BASS: Can't initialize device");
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            m_isOpen = true;
            int rate = kOutputRate;
            Uint16 format = AUDIO_S16SYS;
            int channels = 2;
            Mix_QuerySpec(&rate, &format, &channels);
            s_outputRate = rate;
            s_outputChannels = channels;
            s_isOutputS16 = format == AUDIO_S16SYS;
            Mix_AllocateChannels(kMixerChannels);
            m_channelPlays.assign(kMixerChannels, ChannelPlay());
            Mix_SetPostMix(&MixMidi, nullptr);
        }
    }
    SetSongMaxVolume(1.0f);
}

BassSoundPlayer::~BassSoundPlayer()
{
    if (!m_isOpen)
        return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    m_songs.clear();
    m_samples.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void BassSoundPlayer::CheckArchive()
{
    if (m_cachedArchive.GetPtr() == m_glueFile.GetPtr())
        return;
    if (m_isOpen)
        Mix_HaltMusic();
    m_musicChannel = nullptr;
    m_songs.clear();
    m_samples.clear();
    std::fill(m_channelPlays.begin(), m_channelPlays.end(), ChannelPlay());
    m_cachedArchive = m_glueFile;
}

std::string BassSoundPlayer::CacheKey(const std::string& name) const
{
    return m_glueFile ? ToLower(StripPath(name)) : name;
}

bool BassSoundPlayer::ReadMember(const std::string& name, const char* notInArchive,
    ByteBuffer& bytes, uint32_t& size)
{
    const std::string member = StripPath(name);
    uint32_t position = 0;
    if (!m_glueFile->GetMemberPos(member, position)) {
        ReportError(notInArchive + member);
        position = 0;
    }
    size = m_glueFile->GetMemberSize(member);
    bytes = m_glueFile->GetBuffer(position, size);
    return size > 0 && bytes.GetData();
}

BassSoundPlayer::Sample* BassSoundPlayer::FindOrLoadSample(const std::string& name)
{
    const std::string key = CacheKey(name);
    auto found = m_samples.find(key);
    if (found != m_samples.end())
        return found->second.get();

    Mix_Chunk* chunk = nullptr;
    if (m_glueFile) {
        ByteBuffer bytes;
        uint32_t size = 0;
        if (ReadMember(name, "BASS: Wav: not in Glue File: ", bytes, size) && m_isOpen) {
            // The mixer decodes the sample into its own memory.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.GetData(), static_cast<int>(size)), 1);
        }
    } else if (m_isOpen) {
        chunk = Mix_LoadWAV(name.c_str());
    }
    if (!chunk) {
        ReportError("BASS: Wav: Failed to load sample: " + name);
        return nullptr;
    }
    auto sample = std::make_unique<Sample>();
    sample->chunk = chunk;
    return m_samples.emplace(key, std::move(sample)).first->second.get();
}

BassSoundPlayer::Song* BassSoundPlayer::FindOrLoadSong(const std::string& name)
{
    const std::string key = CacheKey(name);
    auto found = m_songs.find(key);
    if (found != m_songs.end())
        return found->second.get();

    auto song = std::make_unique<Song>();
    if (m_glueFile) {
        ByteBuffer bytes;
        uint32_t size = 0;
        if (ReadMember(name, "BASS: Music: not in Glue File: ", bytes, size) && m_isOpen) {
            // A copy of our own: the module must outlive any archive.
            song->bytes.assign(bytes.GetData(), bytes.GetData() + size);
            song->music = Mix_LoadMUS_RW(
                SDL_RWFromConstMem(song->bytes.data(), static_cast<int>(size)), 1);
        }
        if (!song->music) {
            ReportError("BASS: Music: Can't play song from Glue file: " + StripPath(name));
            return nullptr;
        }
    } else {
        if (m_isOpen)
            song->music = Mix_LoadMUS(name.c_str());
        if (!song->music) {
            ReportError("BASS: Music: Can't play file: " + name + " Error code: " + Mix_GetError());
            return nullptr;
        }
    }
    return m_songs.emplace(key, std::move(song)).first->second.get();
}

bool BassSoundPlayer::PlayWav(const std::string& name, float volume)
{
    if (m_wavMaxVolume == 0.0f)
        return true;
    CheckArchive();
    Sample* sample = FindOrLoadSample(name);
    if (!sample)
        return false;
    const int channel = ChooseChannel(*sample);
    if (channel < 0) {
        ReportError("BASS: Wav: Failed to get sample channel: " + name);
        return false;
    }
    // The volume goes on before the playback starts, so no buffer of it is
    // mixed at the channel's old volume.
    Mix_Volume(channel, MixerVolume(WholeVolume(m_wavMaxVolume * volume * 100.0f)));
    if (Mix_PlayChannel(channel, sample->chunk, 0) < 0) {
        ReportError("BASS: Wav: Failed to get sample channel: " + name);
        return false;
    }
    const unsigned play = m_nextPlay++;
    m_channelPlays[channel] = {sample, play};
    sample->plays.emplace_back(channel, play);
    return true;
}

int BassSoundPlayer::ChooseChannel(Sample& sample)
{
    // Playbacks that have ended, or whose channel another playback took,
    // no longer count.
    auto& plays = sample.plays;
    plays.erase(std::remove_if(plays.begin(), plays.end(),
                    [&](const std::pair<int, unsigned>& p) {
                        const ChannelPlay& owner = m_channelPlays[p.first];
                        return Mix_Playing(p.first) == 0 || owner.sample != &sample
                            || owner.play != p.second;
                    }),
        plays.end());
    if (static_cast<int>(plays.size()) >= kMaxPlaybacks) {
        const int channel = plays.front().first;
        plays.pop_front();
        Mix_HaltChannel(channel);
        return channel;
    }
    return Mix_GroupAvailable(-1);
}

bool BassSoundPlayer::PlaySong(const std::string& name)
{
    CheckArchive();
    Song* song = FindOrLoadSong(name);
    if (!song)
        return false;
    m_musicChannel = song;
    Mix_VolumeMusic(MixerVolume(WholeVolume(m_songMaxVolume * 100.0f)));
    if (Mix_PlayMusic(song->music, -1) != 0) {
        ReportError("BASS: Music: Can't play song: " + name + " Error code: " + Mix_GetError());
        return false;
    }
    return true;
}

void BassSoundPlayer::StopSong()
{
    if (m_musicChannel)
        Mix_HaltMusic();
}

void BassSoundPlayer::Update()
{
}

void BassSoundPlayer::SetSongMaxVolume(float volume)
{
    SoundPlayer::SetSongMaxVolume(volume);
    if (m_musicChannel)
        Mix_VolumeMusic(MixerVolume(WholeVolume(m_songMaxVolume * 100.0f)));
}

void BassSoundPlayer::MidiInit(const char* soundFontFile)
{
    ++s_midiCounts.inits;
    if (s_midiSynth.load())
        return;                         // one synthesiser for the process
    std::unique_ptr<MidiSynth> synth(new MidiSynth(s_outputRate.load(), kMidiGain));
    const bool isLoaded = synth->IsMade() && ((soundFontFile && synth->LoadSoundFont(soundFontFile)) ||
                                              synth->LoadSoundFont(FallbackSoundFont()));
    if (!isLoaded)
        return;
    ++s_midiCounts.fontLoads;
    s_midiSynth.store(synth.release());
    std::atexit(&FreeMidi);
}

void BassSoundPlayer::MidiNoteOn(int key)
{
    MidiSynth* synth = s_midiSynth.load();
    const int note = key + kMidiMiddleC;
    if (synth && synth->NoteOn(note, kMidiVelocity)) {
        ++s_midiCounts.notesOn;
        s_heldNotes.insert(note);
    }
}

void BassSoundPlayer::MidiNoteOff(int key)
{
    MidiSynth* synth = s_midiSynth.load();
    const int note = key + kMidiMiddleC;
    if (synth) {
        ++s_midiCounts.notesOff;
        synth->NoteOff(note);
        s_heldNotes.erase(note);
    }
}

void BassSoundPlayer::SetFallbackSoundFont(const std::string& path)
{
    FallbackSoundFont() = path;
}

const std::string& BassSoundPlayer::GetFallbackSoundFont()
{
    return FallbackSoundFont();
}

std::vector<int> BassSoundPlayer::GetMidiNotesOn()
{
    return std::vector<int>(s_heldNotes.begin(), s_heldNotes.end());
}

int BassSoundPlayer::GetMidiVoiceCount()
{
    // Safe from any thread: the synthesiser answers under its own lock.
    MidiSynth* synth = s_midiSynth.load();
    return synth ? synth->GetVoiceCount() : 0;
}

BassSoundPlayer::MidiCounts BassSoundPlayer::GetMidiCounts()
{
    return s_midiCounts;
}

}

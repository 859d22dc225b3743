/*
 * Runs BassSoundPlayer on the real SDL_mixer with the dummy audio driver and judges it from
 * outside: by the volumes and playing state the mixer reports, and by the messages the player
 * prints. Sounds come from archives written into a temporary folder, filled with computed WAV
 * tones or with songs from the build folder. Each test declares its TempDir before the player,
 * because the driver has to be chosen before the player opens the mixer. Effects whose volumes are
 * compared last three seconds, so that they are still playing when the channels are read.
 */
#include "foundation/sound/BassSoundPlayer.h"

#include "foundation/files/File.h"
#include "foundation/files/GlueFile.h"
#include "foundation/core/StringUtils.h"
#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/TestTempDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A fresh folder under the temporary directory, removed again at the end;
// meanwhile the audio goes to SDL's silent driver.
class TempDir {
public:
    // The name is appended as it is, so the folder's path has to end in a separator already.
    std::string Path(const std::string& name) const { return m_dir.Path() + name; }

private:
    // SDL reads this variable when audio is opened, so it only helps a player made after this
    // object.
    ScopedEnvironment m_audioDriver{"SDL_AUDIODRIVER", "dummy"};
    TestTempDir m_dir;
};

std::string U16(uint16_t value)
{
    // Low byte first, as WAV files store numbers: 16 becomes the bytes 16 and 0. The braces build
    // the string from two characters, so a zero byte is kept.
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A 16-bit mono WAV of a quiet tone lasting the given time.
std::string WavBytes(double seconds)
{
    const int rate = 22050;
    // Three seconds make 66150 frames of two bytes each.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string data;
    // The peak of 3000 is less than a tenth of the 16-bit range. Samples pass through int16_t
    // first because converting a negative double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < frames; ++i)
        data += U16(static_cast<uint16_t>(static_cast<int16_t>(3000.0 * std::sin(i * 0.1))));
    // The 36 counts what follows the RIFF size field besides the samples: 4 bytes of "WAVE", 24 of
    // the format chunk and 8 of the data chunk's header. The format fields are PCM, one channel,
    // the rate, bytes per second, bytes per frame and bits per sample.
    return "RIFF" + U32(36 + frames * 2) + "WAVE" + "fmt " + U32(16) + U16(1) + U16(1) + U32(rate)
        + U32(rate * 2) + U16(2) + U16(16) + "data" + U32(frames * 2) + data;
}

// Writes the members into an archive at path and opens it. An empty list gives an archive in which
// every lookup fails. A failed open marks the test as failed but still returns the object.
SharedPtr<GlueFile> OpenArchive(const std::string& path, const std::vector<GlueMember>& members)
{
    WriteBytes(path, ArchiveBytes(members));
    SharedPtr<GlueFile> glue(new GlueFileMem);
    EXPECT_TRUE(glue->OpenGlueFile(path, true));
    return glue;
}

// The volumes (on the mixer's 0..128 scale) of the channels playing now.
std::multiset<int> PlayingVolumes()
{
    // A multiset, because two channels may share a volume and it does not matter which channel the
    // mixer picked.
    std::multiset<int> volumes;
    // Passing -1 only asks for the number of channels, just as -1 to Mix_Volume below reads the
    // volume without setting it.
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel))
            volumes.insert(Mix_Volume(channel, -1));
    }
    return volumes;
}

std::string GeneratedSong(const std::string& name)
{
    // Without the variable the songs are looked for under the current folder.
    const char* build = std::getenv("TOVU_BUILD_DIR");
    return std::string(build ? build : ".") + "/gen/music/" + name;
}

TEST(BassSoundPlayer, EffectVolumeIsBothFactorsTimesHundredTruncated)
{
    TempDir dir;
    // The whole volume of 0..100, then on the mixer's 0..128: 25 is 32, 99
    // is 126 (126.72 cut).
    const struct { float maxVolume; float volume; int expected; int mixer; } kCases[] = {
        {0.5f, 0.5f, 25, 32}, {1.0f, 0.999f, 99, 126}, {1.0f, 1.0f, 100, 128}, {0.25f, 1.0f, 25, 32},
        // A settings file's "sound" far out of range is held to the scale.
        {1e20f, 1.0f, 100, 128}, {-1e20f, 1.0f, 0, 0}};
    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"), {{"long.wav", WavBytes(3.0)}}));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected);
        // The effect of the case before lasts three seconds and would otherwise still be counted.
        Mix_HaltChannel(-1);
        player.SetWavMaxVolume(c.maxVolume);
        ASSERT_TRUE(player.PlayWav("long.wav", c.volume));
        EXPECT_EQ(PlayingVolumes(), std::multiset<int>{c.mixer});
    }
}

TEST(BassSoundPlayer, EffectsVolumeChangeLeavesPlayingEffectsAlone)
{
    TempDir dir;
    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"), {{"long.wav", WavBytes(3.0)}}));
    ASSERT_TRUE(player.PlayWav("long.wav", 1.0f));
    player.SetWavMaxVolume(0.5f);
    EXPECT_EQ(PlayingVolumes(), std::multiset<int>{128});
    ASSERT_TRUE(player.PlayWav("long.wav", 1.0f));
    // The first playback keeps its 128; the second starts at 50 of 100, which is 64.
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{128, 64}));
}

TEST(BassSoundPlayer, EffectsVolumeZeroLoadsAndPlaysNothing)
{
    TempDir dir;
    BassSoundPlayer player;
    // The archive is empty, so an attempt to load would print that the member is missing. The
    // empty output below shows that the player returns before looking, and it still reports
    // success.
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"), {}));
    player.SetWavMaxVolume(0.0f);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(player.PlayWav("missing.wav", 1.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(PlayingVolumes().empty());
}

TEST(BassSoundPlayer, SeventhPlaybackTakesOverTheLongestPlaying)
{
    TempDir dir;
    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"),
        {{"long.wav", WavBytes(3.0)}, {"other.wav", WavBytes(3.0)}}));
    // Each playback gets its own volume, so the one taken over can be told:
    // the first, 12.5 of 100, cut to 12 and 15 on the mixer's 128, is gone
    // (37.5 is cut to 37, which is 47).
    const float kVolumes[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};
    for (float volume : kVolumes)
        ASSERT_TRUE(player.PlayWav("long.wav", volume));
    // Six playbacks of one sample remain. 62.5 is cut to 62, which is 79.36 and so 79; 87.5 is cut
    // to 87, which is 111.36 and so 111.
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{32, 47, 64, 79, 96, 111}));

    // Another sample has playbacks of its own.
    ASSERT_TRUE(player.PlayWav("other.wav", 1.0f));
    // Six of long.wav and one of other.wav: the limit holds for each sample, not for the player as
    // a whole.
    EXPECT_EQ(PlayingVolumes().size(), 7u);
}

TEST(BassSoundPlayer, MembersAreFoundByBareNameInAnyCase)
{
    TempDir dir;
    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"), {{"splash.wav", WavBytes(0.5)}}));
    // Folders are cut off at either kind of slash, and the case of the name does not matter.
    const char* kNames[] = {"splash.wav", "data/sounds/SPLASH.WAV", "c:\\sounds\\Splash.wav"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(player.PlayWav(name, 1.0f));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

TEST(BassSoundPlayer, MissingOrBrokenSoundsAreReported)
{
    TempDir dir;
    // A missing member gives two messages, a broken one only the second. The failure message for
    // an effect repeats the name as it was passed in, while the song messages carry the bare name.
    const struct { bool isSong; const char* name; const char* output; } kCases[] = {
        {false, "sounds/Gone.wav",
            "BASS: Wav: not in Glue File: Gone.wav\nBASS: Wav: Failed to load sample: sounds/Gone.wav\n"},
        {false, "broken.wav", "BASS: Wav: Failed to load sample: broken.wav\n"},
        {true, "songs/gone.it",
            "BASS: Music: not in Glue File: gone.it\nBASS: Music: Can't play song from Glue file: gone.it\n"},
        {true, "broken.it", "BASS: Music: Can't play song from Glue file: broken.it\n"},
    };
    BassSoundPlayer player;
    // Both members exist, so the lookup succeeds and loading is what fails. The length of 7 is
    // given so that the zero bytes after IMPM are kept.
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"),
        {{"broken.wav", "RIFF\x10\0\0\0WAVEjunk"}, {"broken.it", std::string("IMPM\0\0\0", 7)}}));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.isSong ? player.PlaySong(c.name) : player.PlayWav(c.name, 1.0f));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    }
}

TEST(BassSoundPlayer, AnotherArchiveReplacesWhatWasLoadedFromTheOld)
{
    TempDir dir;
    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("old.glue"),
        {{"effect.wav", WavBytes(0.2)}, {"song.it", ReadBytes(GeneratedSong("tkn2.it"))}}));
    // Both sounds have to be loaded from the old archive first; otherwise the failures below would
    // say nothing about what the player kept.
    ASSERT_TRUE(player.PlayWav("effect.wav", 1.0f));
    ASSERT_TRUE(player.PlaySong("song.it"));
    player.SetGlueFile(OpenArchive(dir.Path("new.glue"), {}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player.PlayWav("effect.wav", 1.0f));
    EXPECT_FALSE(player.PlaySong("song.it"));
    const std::string output = testing::internal::GetCapturedStdout();
    // Searched for rather than compared whole, since each failed play prints a second message too.
    EXPECT_NE(output.find("BASS: Wav: not in Glue File: effect.wav\n"), std::string::npos) << output;
    EXPECT_NE(output.find("BASS: Music: not in Glue File: song.it\n"), std::string::npos) << output;
    // The song started from the old archive must not play on either.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(BassSoundPlayer, WithoutArchiveSoundsAreFilesAndStayLoaded)
{
    TempDir dir;
    BassSoundPlayer player;
    const std::string wav = dir.Path("effect.wav");
    WriteBytes(wav, WavBytes(0.2));
    EXPECT_TRUE(player.PlayWav(wav, 1.0f));
    // The sample was kept: the file is not read again.
    unlink(wav.c_str());
    EXPECT_TRUE(player.PlayWav(wav, 1.0f));

    const std::string missing = dir.Path("missing.wav");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player.PlayWav(missing, 1.0f));
    // With no archive set there is no message about a Glue File, and the full path is reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "BASS: Wav: Failed to load sample: " + missing + "\n");

    const std::string song = dir.Path("missing.it");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player.PlaySong(song));
    const std::string output = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning and leaves the error code open.
    EXPECT_EQ(output.rfind("BASS: Music: Can't play file: " + song + " Error code: ", 0), 0u) << output;
}

TEST(BassSoundPlayer, GeneratedSongsLoadAndLoop)
{
    TempDir dir;
    for (const char* name : {"hammers.it", "tkn2.it"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(GeneratedSong(name));
        ASSERT_GT(bytes.size(), 192u);
        EXPECT_EQ(bytes.substr(0, 4), "IMPM");
        BassSoundPlayer player;         // opens the mixer
        // SDL does not copy this memory, so bytes has to outlive the music read from it. The 1 in
        // the next call hands the source over to the mixer to close.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Music* music = Mix_LoadMUS_RW(source, 1);
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
        // Freed while the player of this round is still alive, since it is the player that opened
        // the mixer.
        Mix_FreeMusic(music);
    }

    BassSoundPlayer player;
    player.SetGlueFile(OpenArchive(dir.Path("music.glue"),
        {{"hammers.it", ReadBytes(GeneratedSong("hammers.it"))},
            {"tkn2.it", ReadBytes(GeneratedSong("tkn2.it"))}}));
    ASSERT_TRUE(player.PlaySong("hammers.it"));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    player.StopSong();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    ASSERT_TRUE(player.PlaySong("music/TKN2.IT"));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST(BassSoundPlayer, EverySoundTheGameNamesPlaysFromTheBuiltMusicArchive)
{
    TempDir dir;
    const char* kSounds[] = {"click.wav", "navigate_40.wav", "bell_tinkle.wav", "cashreg.wav", "crunch.wav",
        "rubber_ducky.wav", "lusk-churchbell1.wav", "kiss.wav", "burp.wav", "whistleup.wav", "doorcreak.wav",
        "lusk14-bonus.wav", "hammers.it", "tkn2.it"};
    const char* build = std::getenv("TOVU_BUILD_DIR");
    // Unlike GeneratedSong, this test has no folder to fall back on and fails without the
    // variable.
    ASSERT_NE(build, nullptr);
    File::SetRoot(build);
    SharedPtr<GlueFile> music(new GlueFileMem);
    const bool isOpen = music->OpenGlueFile("music.glue", true);
    // Reset before the result is asserted, so that a failed open does not leave the root changed
    // for later tests.
    File::SetRoot("");
    ASSERT_TRUE(isOpen);

    BassSoundPlayer player;
    player.SetGlueFile(music);
    for (const std::string name : kSounds) {
        SCOPED_TRACE(name);
        // The extension alone decides here whether a name is played as a song or as an effect.
        const bool isSong = GetFileExt(name) == "it";
        testing::internal::CaptureStdout();
        EXPECT_TRUE(isSong ? player.PlaySong(name) : player.PlayWav(name, 1.0f));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (isSong)
            player.StopSong();
    }
}

TEST(BassSoundPlayer, MusicVolumeIsTruncatedAndAppliesAtOnce)
{
    TempDir dir;
    BassSoundPlayer player;
    player.SetGlueFile(
        OpenArchive(dir.Path("music.glue"), {{"hammers.it", ReadBytes(GeneratedSong("hammers.it"))}}));
    player.SetSongMaxVolume(0.999f);
    ASSERT_TRUE(player.PlaySong("hammers.it"));
    EXPECT_EQ(Mix_VolumeMusic(-1), 126);  // 99 of 100
    // The song is not started again: the new volume has to reach the music already playing.
    player.SetSongMaxVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    player.SetSongMaxVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    player.SetSongMaxVolume(1e20f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // NaN compares false with both ends of a range, so an ordinary clamp would let it through, and
    // converting it to an integer is undefined. It has to come out as silence.
    player.SetSongMaxVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST(BassSoundPlayer, NotesReachTheSynthesiserOnceASoundFontIsLoaded)
{
    TempDir dir;
    const std::string font = BassSoundPlayer::GetFallbackSoundFont();
    struct stat info;
    if (stat(font.c_str(), &info) != 0)
        GTEST_SKIP() << "no sound font at " << font;

    // A loaded font stays for the rest of the process, so the time before
    // it is looked at in a fresh one: exits 0 when notes do nothing before
    // a font is loaded and after neither the font named nor the fallback
    // loads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program again and runs this test from its top up to
    // here, so a font loaded earlier in the parent is not inherited. The fallback set inside
    // changes only the child.
    EXPECT_EXIT(
        {
            BassSoundPlayer player;
            player.MidiNoteOn(0);
            const bool isSilentBefore = BassSoundPlayer::GetMidiNotesOn().empty();
            BassSoundPlayer::SetFallbackSoundFont(dir.Path("none.sf2"));
            player.MidiInit(dir.Path("pinkullo.sf2").c_str());
            player.MidiNoteOn(0);
            const bool isSilentAfter = BassSoundPlayer::GetMidiNotesOn().empty();
            // _exit: the child ends without the exit-time leak check, which would
            // count the synthesiser the process keeps on purpose.
            _exit(isSilentBefore && isSilentAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    BassSoundPlayer player;
    // The font named is missing, so the fallback is used.
    BassSoundPlayer::SetFallbackSoundFont(font);
    player.MidiInit(dir.Path("pinkullo.sf2").c_str());
    // Notes of an earlier test in this process may still be dying away.
    for (int wait = 0; wait < 100 && BassSoundPlayer::GetMidiVoiceCount() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop gives up after 100 waits of 50 ms, five seconds. Voices left over would make the
    // check for more than zero below pass without the new note.
    EXPECT_EQ(BassSoundPlayer::GetMidiVoiceCount(), 0);
    // Notes are counted from middle C, MIDI note 60: 0 is 60, -5 is 55 and 4 is 64.
    player.MidiNoteOn(0);
    EXPECT_EQ(BassSoundPlayer::GetMidiNotesOn(), std::vector<int>{60});
    EXPECT_GT(BassSoundPlayer::GetMidiVoiceCount(), 0);
    player.MidiNoteOn(-5);
    player.MidiNoteOn(4);
    // The list is in order of pitch, not in the order the notes were struck.
    EXPECT_EQ(BassSoundPlayer::GetMidiNotesOn(), (std::vector<int>{55, 60, 64}));
    player.MidiNoteOff(0);
    // Releasing one note leaves the others held. The list tells which notes are on, whereas the
    // voice count also includes released ones still dying away.
    EXPECT_EQ(BassSoundPlayer::GetMidiNotesOn(), (std::vector<int>{55, 64}));
    player.MidiNoteOff(-5);
    player.MidiNoteOff(4);
    EXPECT_TRUE(BassSoundPlayer::GetMidiNotesOn().empty());
}

}
}

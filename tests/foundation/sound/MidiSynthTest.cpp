#include "foundation/sound/MidiSynth.h"

#include "foundation/sound/BassSoundPlayer.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kRate = 44100;

// The General MIDI font the setup script installs.
bool HasGmFont()
{
    struct stat info;
    return stat(BassSoundPlayer::GetFallbackSoundFont().c_str(), &info) == 0;
}

std::vector<int16_t> Render(MidiSynth& synth, double seconds, int channels = 1)
{
    std::vector<int16_t> samples(size_t(seconds * kRate) * size_t(channels), 0);
    synth.MixInto(samples.data(), int(samples.size()) / channels, channels);
    return samples;
}

double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// How strongly the frequency sounds in the samples (the magnitude of one
// bin of a discrete Fourier transform). The loop reads the samples through
// a plain pointer: unoptimised, the vector's calls took half its time.
double Strength(const std::vector<int16_t>& samples, double hz)
{
    const double step = 2 * M_PI * hz / kRate;
    const int16_t* sample = samples.data();
    const size_t count = samples.size();
    double re = 0;
    double im = 0;
    for (size_t i = 0; i < count; ++i) {
        re += sample[i] * std::cos(step * double(i));
        im += sample[i] * std::sin(step * double(i));
    }
    return std::sqrt(re * re + im * im) / count;
}

// The pitch heard: of the frequencies from 80 to 1200 Hz, in steps of a
// twentieth of a semitone, the lowest whose strength is a local peak of at
// least half the strongest (the fundamental, not a brighter overtone).
double Pitch(const std::vector<int16_t>& samples)
{
    std::vector<double> hz;
    std::vector<double> strength;
    for (double f = 80; f < 1200; f *= std::pow(2.0, 1.0 / 240)) {
        hz.push_back(f);
        strength.push_back(Strength(samples, f));
    }
    double strongest = 0;
    for (double s : strength)
        strongest = std::max(strongest, s);
    for (size_t i = 1; i + 1 < strength.size(); ++i) {
        if (strength[i] >= 0.5 * strongest && strength[i] >= strength[i - 1] && strength[i] >= strength[i + 1])
            return hz[i];
    }
    return 0;
}

TEST(MidiSynth, PlaysNothingWithoutASoundFont)
{
    TestTempDir dir;
    dir.Write("not-a-font.sf2", "RIFF but not a sound font");
    MidiSynth synth(kRate, 0.5f);
    ASSERT_TRUE(synth.IsMade());
    EXPECT_FALSE(synth.LoadSoundFont(dir.Path() + "not-a-font.sf2"));
    EXPECT_FALSE(synth.LoadSoundFont(dir.Path() + "missing.sf2"));
    EXPECT_FALSE(synth.HasSoundFont());
    EXPECT_FALSE(synth.NoteOn(60, 127));
    EXPECT_EQ(Rms(Render(synth, 0.1)), 0.0);
}

// A note rendered into a buffer sounds at its pitch: MIDI note n at
// 440 * 2^((n - 69) / 12) Hz.
TEST(MidiSynth, RendersANoteAtItsPitchAndLetsItDieAwayWhenReleased)
{
    if (!HasGmFont())
        GTEST_SKIP() << "no sound font at " << BassSoundPlayer::GetFallbackSoundFont();
    const struct { int note; double hz; } kNotes[] = {{60, 261.63}, {69, 440.0}, {72, 523.25}};
    for (const auto& c : kNotes) {
        SCOPED_TRACE(c.note);
        MidiSynth synth(kRate, 0.5f);
        ASSERT_TRUE(synth.LoadSoundFont(BassSoundPlayer::GetFallbackSoundFont()));
        EXPECT_FALSE(synth.NoteOn(128, 127));
        EXPECT_FALSE(synth.NoteOn(60, 0));
        ASSERT_TRUE(synth.NoteOn(c.note, 127));
        EXPECT_GT(synth.GetVoiceCount(), 0);
        // Past the strike, a steady stretch of the note.
        Render(synth, 0.05);
        const std::vector<int16_t> held = Render(synth, 0.3);
        const double loudness = Rms(held);
        EXPECT_GT(loudness, 300.0);
        EXPECT_NEAR(Pitch(held), c.hz, c.hz * 0.01);

        synth.NoteOff(c.note);
        Render(synth, 2.0);
        EXPECT_LT(Rms(Render(synth, 0.2)), loudness * 0.05);
    }
}

// Stereo output carries the note on both sides; what was there stays and
// the note is added to it.
TEST(MidiSynth, AddsItsOutputToWhatIsInTheBuffer)
{
    if (!HasGmFont())
        GTEST_SKIP() << "no sound font at " << BassSoundPlayer::GetFallbackSoundFont();
    MidiSynth silent(kRate, 0.5f);
    std::vector<int16_t> samples(2 * 1000, 1234);
    silent.MixInto(samples.data(), 1000, 2);
    EXPECT_EQ(samples.front(), 1234);
    EXPECT_EQ(samples.back(), 1234);

    MidiSynth synth(kRate, 0.5f);
    ASSERT_TRUE(synth.LoadSoundFont(BassSoundPlayer::GetFallbackSoundFont()));
    ASSERT_TRUE(synth.NoteOn(69, 127));
    Render(synth, 0.05, 2);
    const std::vector<int16_t> stereo = Render(synth, 0.3, 2);
    std::vector<int16_t> left;
    std::vector<int16_t> right;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
        right.push_back(stereo[i + 1]);
    }
    EXPECT_NEAR(Pitch(left), 440.0, 4.4);
    EXPECT_NEAR(Pitch(right), 440.0, 4.4);
    synth.NoteOff(69);
}

}
}

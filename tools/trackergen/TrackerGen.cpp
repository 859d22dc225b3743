// tovu-trackergen OUTPUT_DIR
//
// Composes the game's looping songs and writes them as Impulse Tracker
// modules into OUTPUT_DIR: "hammers.it" for the title screen and "tkn2.it"
// for the zoo. The instruments are synthesised here; the tunes are written
// below as rows of note names.

#include "tools/trackergen/ItWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

namespace {

// Equals ItSample's default c5Speed. The instruments that leave c5Speed alone are in tune only
// while the two agree, as their waves are computed at this rate with C-5 as the base pitch.
const int kRate = 22050;
const double kPi = 3.14159265358979323846;
const double kC5Hz = 261.6256;
// Four bars of 16 rows.
const int kRows = 64;

// A linear congruential generator whose state wraps at 32 bits. Next() drops the low 8 bits, which
// repeat soonest in such a generator, and maps the next 16 to [-1, 1). Each instrument seeds its
// own, so its noise doesn't depend on the others.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>((m_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// Scales the wave so that its loudest point lands on peak: 0.9 gives about 29490 of 32767. The
// levels inside an instrument are therefore only relative. A silent wave gets scale 0 instead of a
// division by zero. A peak above 1 would not fit 16 bits.
std::vector<int16_t> ToPcm(const std::vector<double>& wave, double peak = 0.9)
{
    double high = 0.0;
    for (double v : wave)
        high = std::max(high, std::fabs(v));
    const double scale = high > 0.0 ? peak * 32767.0 / high : 0.0;
    std::vector<int16_t> pcm;
    pcm.reserve(wave.size());
    for (double v : wave)
        pcm.push_back(static_cast<int16_t>(std::lround(v * scale)));
    return pcm;
}

// Harmonics 1..n at C-5 with levels 1/n, the higher ones fading sooner.
ItSample MakePluck()
{
    std::vector<double> wave(static_cast<size_t>(kRate * 0.9));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(2.0 * kPi * kC5Hz * h * t) * std::exp(-t * (2.5 + 2.0 * h)) / h;
        // Fades in over 2.5 ms (1/400 s), so the sound starts from silence without a click.
        wave[i] = v * std::min(1.0, t * 400.0);
    }
    return {"pluck", ToPcm(wave)};
}

// A sine with a little second harmonic; played two or three octaves down.
ItSample MakeBass()
{
    std::vector<double> wave(static_cast<size_t>(kRate * 0.5));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Written at C-5 like the others. The player slows it for lower notes, so at C-3, two
        // octaves down, the half second lasts two seconds.
        const double v = std::sin(2.0 * kPi * kC5Hz * t) + 0.3 * std::sin(4.0 * kPi * kC5Hz * t);
        wave[i] = v * std::exp(-t * 3.0) * std::min(1.0, t * 300.0);
    }
    return {"bass", ToPcm(wave)};
}

// A mallet: the fundamental with a quickly fading fourth partial.
ItSample MakeMarimba()
{
    std::vector<double> wave(static_cast<size_t>(kRate * 0.8));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // After 0.1 s the fundamental is still at 0.61 of its start, while the upper partial has
        // dropped to 0.08 of its own.
        const double v = std::sin(2.0 * kPi * kC5Hz * t) * std::exp(-t * 5.0)
            + 0.5 * std::sin(2.0 * kPi * kC5Hz * 4.0 * t) * std::exp(-t * 25.0);
        wave[i] = v * std::min(1.0, t * 600.0);
    }
    return {"marimba", ToPcm(wave)};
}

// A soft organ tone that loops for as long as the note is held: whole
// periods of 84 samples, with the sample rate set so one period is C-5.
ItSample MakeOrgan()
{
    // The loop joins without a jump only because the wave holds 64 whole periods. There is no
    // decay for the same reason: the end must match the beginning.
    const int period = 84;
    std::vector<double> wave(static_cast<size_t>(period * 64));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double phase = 2.0 * kPi * static_cast<double>(i % period) / period;
        wave[i] = std::sin(phase) + 0.4 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase);
    }
    ItSample sample{"organ", ToPcm(wave, 0.6)};
    // 84 * 261.6256 rounds to 21977 samples per second, which replaces the default rate.
    sample.c5Speed = static_cast<uint32_t>(std::lround(period * kC5Hz));
    sample.isLooped = true;
    sample.loopBegin = 0;
    sample.loopEnd = static_cast<uint32_t>(wave.size());
    return sample;
}

ItSample MakeKick()
{
    std::vector<double> wave(static_cast<size_t>(kRate * 0.25));
    double phase = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch falls from 155 Hz towards 45 Hz. Adding up the phase step by step keeps the
        // wave continuous while the frequency changes; sin(2 * pi * hz * t) would give a wrong
        // pitch here.
        phase += 2.0 * kPi * (45.0 + 110.0 * std::exp(-t * 30.0)) / kRate;
        wave[i] = std::sin(phase) * std::exp(-t * 14.0);
    }
    return {"kick", ToPcm(wave)};
}

ItSample MakeSnare()
{
    // A fixed seed makes the same snare on each run.
    Noise noise(7);
    std::vector<double> wave(static_cast<size_t>(kRate * 0.2));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        wave[i] = 0.7 * noise.Next() * std::exp(-t * 22.0)
            + 0.5 * std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t * 30.0);
    }
    return {"snare", ToPcm(wave)};
}

ItSample MakeHat()
{
    Noise noise(11);
    std::vector<double> wave(static_cast<size_t>(kRate * 0.06));
    // The difference between neighbouring noise values removes the slow movement and leaves the
    // hiss.
    double previous = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        wave[i] = (n - previous) * std::exp(-t * 60.0);     // high-passed
        previous = n;
    }
    return {"hat", ToPcm(wave, 0.5)};
}

// Metal struck by a hammer: inharmonic partials over a click.
ItSample MakeAnvil()
{
    Noise noise(13);
    // Multiples of 523 Hz, an octave above C-5. The highest is about 4670 Hz, well under half the
    // sample rate. Higher partials start quieter and fade faster.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    std::vector<double> wave(static_cast<size_t>(kRate * 0.6));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.4 * noise.Next() * std::exp(-t * 120.0);
        for (int p = 0; p < 4; ++p)
            v += std::sin(2.0 * kPi * kC5Hz * 2.0 * ratios[p] * t) * std::exp(-t * (6.0 + 4.0 * p)) / (p + 1);
        wave[i] = v;
    }
    return {"anvil", ToPcm(wave, 0.7)};
}

// Writes one bar line of a channel from text: 16 space-separated fields,
// each a note name ("C-5"), "." for nothing or "^" for a note off.
void PutLine(ItPattern& pattern, int channel, int firstRow, int sample, int volume,
    const std::string& line)
{
    // A field's position is its row, so a missing "." moves all later notes of the line one row
    // up. Rows past the end of the pattern are dropped.
    std::istringstream fields(line);
    std::string field;
    for (int row = firstRow; fields >> field && row < pattern.Rows(); ++row) {
        if (field == ".")
            continue;
        ItCell& cell = pattern.At(row, channel);
        // A note off carries no sample or volume.
        if (field == "^") {
            cell.note = kNoteOff;
            continue;
        }
        cell.note = ItNote(field);
        // A mistyped note is reported and its row stays empty, but the song is still written.
        if (cell.note < 0) {
            std::printf("trackergen: bad note %s\n", field.c_str());
            cell.note = -1;
            continue;
        }
        cell.sample = sample;
        cell.volume = volume;
    }
}

// The same drum line in each of the pattern's four bars.
void PutDrums(ItPattern& pattern, int channel, int sample, int volume, const std::string& line)
{
    for (int bar = 0; bar < 4; ++bar)
        PutLine(pattern, channel, bar * 16, sample, volume, line);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // WriteItModule returns no bytes after printing its reason, so nothing is added here.
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::printf("trackergen: can't create %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show up only in the check that follows.
    out.close();
    if (!out) {
        std::printf("trackergen: failed to write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The title song: a bright C major tune over C, Am, F, G, with a hammer
// striking on the off-beats.
ItModule MakeHammers()
{
    // Sample numbers start at 1 because cells count samples that way; channels start at 0. The
    // first list must keep the order of song.samples, the second that of song.channelPans.
    // kChannels must equal the number of pans, or CheckModule refuses the song.
    enum { kPluck = 1, kBass, kKick, kSnare, kHat, kAnvil };
    enum { kLead, kLow, kDrum, kBeat, kTop, kMetal, kChannels };
    ItModule song;
    song.name = "Hammers";
    // Six ticks of 2.5 / 132 s make a row of about 0.114 s, so four rows are one beat at 132 beats
    // a minute and a pattern lasts about 7.3 s.
    song.speed = 6;
    song.tempo = 132;
    song.channelPans = {24, 32, 32, 36, 44, 20};
    song.samples = {MakePluck(), MakeBass(), MakeKick(), MakeSnare(), MakeHat(), MakeAnvil()};

    const char* bass[4] = {
        "C-3 . . . C-3 . . . C-4 . . . C-3 . G-2 .",
        "A-2 . . . A-2 . . . A-3 . . . A-2 . E-2 .",
        "F-2 . . . F-2 . . . F-3 . . . F-2 . C-3 .",
        "G-2 . . . G-2 . . . G-3 . . . G-2 . B-2 .",
    };
    const char* themeA[4] = {
        "E-5 . G-5 . C-6 . . . G-5 . E-5 . G-5 . . .",
        "A-5 . C-6 . E-6 . . . C-6 . A-5 . E-5 . . .",
        "F-5 . A-5 . C-6 . A-5 . F-5 . A-5 . C-6 . D-6 .",
        "B-5 . . . G-5 . . . D-5 . G-5 . B-5 . ^ .",
    };
    const char* themeB[4] = {
        "G-5 . E-5 . G-5 . E-5 . C-6 . . . B-5 . C-6 .",
        "E-6 . . . C-6 . . . A-5 . B-5 . C-6 . . .",
        "A-5 . . . F-5 . . . C-6 . . . A-5 . F-5 .",
        "G-5 . . . D-6 . . . B-5 . . . G-5 . . .",
    };

    ItPattern intro(kRows, kChannels);
    ItPattern verse(kRows, kChannels);
    ItPattern chorus(kRows, kChannels);
    // Pointers, because a list of the patterns themselves would hold copies and the notes would be
    // lost.
    for (ItPattern* pattern : {&intro, &verse, &chorus}) {
        for (int bar = 0; bar < 4; ++bar)
            PutLine(*pattern, kLow, bar * 16, kBass, 60, bass[bar]);
        PutDrums(*pattern, kDrum, kKick, 64, "C-5 . . . . . . . C-5 . . . . . . .");
        PutDrums(*pattern, kTop, kHat, 36, ". . C-5 . . . C-5 . . . C-5 . . . C-5 .");
    }
    PutDrums(intro, kMetal, kAnvil, 40, ". . . . C-5 . . . . . . . C-5 . . .");
    for (ItPattern* pattern : {&verse, &chorus}) {
        PutDrums(*pattern, kBeat, kSnare, 48, ". . . . C-5 . . . . . . . C-5 . . .");
        PutDrums(*pattern, kMetal, kAnvil, 34, ". . . . . . C-5 . . . . . . . C-5 .");
    }
    for (int bar = 0; bar < 4; ++bar) {
        PutLine(verse, kLead, bar * 16, kPluck, 56, themeA[bar]);
        PutLine(chorus, kLead, bar * 16, kPluck, 60, themeB[bar]);
    }
    // The patterns are copied here, so they have to be complete by now.
    song.patterns = {intro, verse, chorus};
    // The intro is heard again each time a player loops the song, as it is the first order.
    song.orders = {0, 1, 2, 1, 2};
    return song;
}

// The zoo song: an unhurried F major tune on mallets over a held organ.
ItModule MakeTkn2()
{
    enum { kMarimba = 1, kOrgan, kBass, kHat, kKick };
    // The three chord channels must stay next to each other, lowest first: the chord loop adds the
    // voice number to kChordLow.
    enum { kLead, kChordLow, kChordMid, kChordHigh, kLow, kTop, kDrum, kChannels };
    ItModule song;
    song.name = "Tkn2";
    song.speed = 6;
    song.tempo = 100;
    song.channelPans = {40, 20, 32, 44, 32, 28, 32};
    song.samples = {MakeMarimba(), MakeOrgan(), MakeBass(), MakeHat(), MakeKick()};

    // F, Dm, Bb, C: one chord a bar, three organ voices.
    const char* chords[4][3] = {
        {"F-4", "A-4", "C-5"},
        {"D-4", "F-4", "A-4"},
        {"Bb3", "D-4", "F-4"},
        {"C-4", "E-4", "G-4"},
    };
    const char* bass[4] = {
        "F-2 . . . . . . . C-3 . . . . . . .",
        "D-2 . . . . . . . A-2 . . . . . . .",
        "Bb2 . . . . . . . F-2 . . . . . . .",
        "C-3 . . . . . . . G-2 . . . C-3 . . .",
    };
    const char* themeA[4] = {
        "C-6 . . . A-5 . . . C-6 . D-6 . C-6 . . .",
        "A-5 . . . F-5 . . . D-5 . F-5 . . . . .",
        "D-6 . . . C-6 . . . A-5 . . . F-5 . G-5 .",
        "G-5 . . . . . . . E-5 . F-5 . G-5 . . .",
    };
    const char* themeB[4] = {
        "F-6 . . . C-6 . . . A-5 . C-6 . . . . .",
        "D-6 . . . A-5 . . . F-5 . A-5 . D-6 . . .",
        "F-6 . D-6 . C-6 . . . Bb5 . . . A-5 . . .",
        "G-5 . . . C-6 . . . E-6 . . . . . . .",
    };

    ItPattern first(kRows, kChannels);
    ItPattern second(kRows, kChannels);
    for (ItPattern* pattern : {&first, &second}) {
        for (int bar = 0; bar < 4; ++bar) {
            for (int voice = 0; voice < 3; ++voice) {
                // One note on the first row of each bar is enough: the organ sample loops, so it
                // sounds until the next bar's chord takes over its channel. Bar 0 puts F-4, A-4
                // and C-5 on channels 1 to 3.
                ItCell& cell = pattern->At(bar * 16, kChordLow + voice);
                cell.note = ItNote(chords[bar][voice]);
                cell.sample = kOrgan;
                cell.volume = 20;
            }
            PutLine(*pattern, kLow, bar * 16, kBass, 52, bass[bar]);
        }
        PutDrums(*pattern, kTop, kHat, 24, ". . C-5 . . . C-5 . . . C-5 . . . C-5 .");
        PutDrums(*pattern, kDrum, kKick, 44, "C-5 . . . . . . . . . . . . . . .");
    }
    for (int bar = 0; bar < 4; ++bar) {
        PutLine(first, kLead, bar * 16, kMarimba, 58, themeA[bar]);
        PutLine(second, kLead, bar * 16, kMarimba, 58, themeB[bar]);
    }
    song.patterns = {first, second};
    song.orders = {0, 1, 0, 1};
    return song;
}

}

}

// Returns 2 for wrong usage and 1 at the first song that fails, leaving any song already written.
// The folder must exist, since opening a file doesn't create it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: tovu-trackergen OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!Tovu::WriteFile(folder + "/hammers.it", Tovu::WriteItModule(Tovu::MakeHammers())))
        return 1;
    if (!Tovu::WriteFile(folder + "/tkn2.it", Tovu::WriteItModule(Tovu::MakeTkn2())))
        return 1;
    return 0;
}

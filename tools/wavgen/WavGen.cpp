// tovu-wavgen OUTPUT_DIR
//
// Synthesises the game's sound effects and writes them as 16-bit PCM mono
// WAV files at 22050 Hz into OUTPUT_DIR. Every effect is made from sine
// partials, sweeps and noise with simple envelopes; a fixed random seed
// keeps the output identical from build to build.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kSampleRate = 22050;
const double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small linear congruential generator: the same noise on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    // A value in [-1, 1).
    float Next()
    {
        // The state wraps at 32 bits. Its low 8 bits repeat soonest and are dropped; the next 16
        // become the value.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>((m_state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

// Rounds down: 0.004 s is 88.2 and gives 88 samples.
int SampleCount(double seconds)
{
    return static_cast<int>(seconds * kSampleRate);
}

// Adds silence at the end and never shortens, so layers can be added in any order and overlap
// freely.
void Grow(Samples& out, size_t size)
{
    if (out.size() < size)
        out.resize(size, 0.0f);
}

// Adds a sine whose frequency moves from startHz to endHz along the curve
// shape (0 at the start, 1 at the end), under an attack and exponential decay.
void AddSweep(Samples& out, double start, double seconds, double startHz, double endHz,
    double amplitude, double decayPerSecond,
    const std::function<double(double)>& shape = [](double t) { return t; })
{
    const int first = SampleCount(start);
    const int count = SampleCount(seconds);
    Grow(out, static_cast<size_t>(first + count));
    // The phase is summed sample by sample so that the wave stays continuous while the frequency
    // moves.
    double phase = 0.0;
    // About 4 ms, used to fade in and again to fade out, so neither end clicks. At least 1,
    // because it is a divisor.
    const int attack = std::max(1, SampleCount(0.004));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double hz = startHz + (endHz - startHz) * shape(t);
        phase += 2.0 * kPi * hz / kSampleRate;
        // Decay runs in real seconds, while shape sees t, the share of the sweep done.
        double envelope = std::exp(-decayPerSecond * i / kSampleRate);
        if (i < attack)
            envelope *= static_cast<double>(i) / attack;
        const int release = count - i;
        if (release < attack)
            envelope *= static_cast<double>(release) / attack;
        out[first + i] += static_cast<float>(amplitude * envelope * std::sin(phase));
    }
}

void AddTone(Samples& out, double start, double seconds, double hz, double amplitude,
    double decayPerSecond)
{
    AddSweep(out, start, seconds, hz, hz, amplitude, decayPerSecond);
}

// A struck bell: inharmonic partials, the higher ones dying sooner.
void AddBell(Samples& out, double start, double seconds, double hz, double amplitude)
{
    const double ratios[] = {0.5, 1.0, 1.19, 1.56, 2.0, 2.51, 2.66, 3.01};
    const double levels[] = {0.35, 1.0, 0.55, 0.45, 0.4, 0.25, 0.2, 0.12};
    for (int i = 0; i < 8; ++i) {
        // The levels add up to 3.32, so dividing by 3 keeps the sum near amplitude. Dividing the
        // decay by seconds fits the ring to its length: the partial at ratio 1.0 fades by a factor
        // of e^3.5, to 3 percent, whether the bell lasts 0.6 s or 2.4 s.
        AddTone(out, start, seconds, hz * ratios[i], amplitude * levels[i] / 3.0,
            (1.5 + ratios[i] * 2.0) / seconds);
    }
}

// Noise through a one-pole low-pass filter; cutoff is 0..1 (1 = unfiltered).
void AddNoise(Samples& out, Noise& noise, double start, double seconds, double amplitude,
    double decayPerSecond, double cutoff)
{
    const int first = SampleCount(start);
    const int count = SampleCount(seconds);
    Grow(out, static_cast<size_t>(first + count));
    double filtered = 0.0;
    for (int i = 0; i < count; ++i) {
        // Moves part of the way to the new value: with cutoff 0.5, two inputs of 0.8 give 0.4 and
        // then 0.6. There is no fade-in, so a burst starts at full level.
        filtered += cutoff * (noise.Next() - filtered);
        const double envelope = std::exp(-decayPerSecond * i / kSampleRate);
        out[first + i] += static_cast<float>(amplitude * envelope * filtered);
    }
}

// Noise that swells and fades again while its filter opens: air rushing
// past. cutoff goes from startCutoff to endCutoff (0..1, 1 = unfiltered).
void AddWhoosh(Samples& out, Noise& noise, double start, double seconds, double amplitude, double startCutoff,
    double endCutoff)
{
    const int first = SampleCount(start);
    const int count = SampleCount(seconds);
    Grow(out, static_cast<size_t>(first + count));
    double low = 0.0;
    double lower = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double cutoff = startCutoff + (endCutoff - startCutoff) * t;
        // Two poles: a softer hiss than one.
        low += cutoff * (noise.Next() - low);
        lower += cutoff * (low - lower);
        // Squared, the swell is 0 at the start, 0.5 at a quarter and 1 in the middle, then falls
        // back the same way.
        const double swell = std::sin(kPi * t);
        out[first + i] += static_cast<float>(amplitude * swell * swell * lower);
    }
}

// A train of short decaying clicks at a wavering rate: a creaking hinge.
void AddCreak(Samples& out, Noise& noise, double start, double seconds)
{
    const int first = SampleCount(start);
    const int count = SampleCount(seconds);
    Grow(out, static_cast<size_t>(first + count));
    double next = 0.0;
    for (int i = 0; i < count;) {
        const double t = static_cast<double>(i) / count;
        // Stays between 2 and 74 clicks a second, so the division below is defined. Even at 74 the
        // clicks start about 298 samples apart and last 264, so they don't overlap.
        const double rate = 38.0 + 30.0 * std::sin(t * kPi * 3.0) + 6.0 * noise.Next();
        const double loudness = 0.8 * std::sin(t * kPi);
        const int pulse = SampleCount(0.012);
        for (int j = 0; j < pulse && i + j < count; ++j) {
            const double ring = std::sin(2.0 * kPi * 900.0 * j / kSampleRate)
                + 0.5 * std::sin(2.0 * kPi * 1370.0 * j / kSampleRate);
            out[first + i + j] += static_cast<float>(
                loudness * 0.5 * ring * std::exp(-400.0 * j / kSampleRate));
        }
        // Kept as a fraction, so rounding each start down doesn't add up over the train.
        next += kSampleRate / rate;
        i = static_cast<int>(next);
    }
}

// Buzz at a low pitch with a wobbling loudness: a burp.
void AddBurp(Samples& out, double seconds)
{
    const int count = SampleCount(seconds);
    Grow(out, static_cast<size_t>(count));
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double hz = 95.0 - 25.0 * t + 6.0 * std::sin(2.0 * kPi * 7.0 * t);
        // Counted in whole cycles, not radians: the fractional part is the position within the
        // sawtooth.
        phase += hz / kSampleRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // Eleven wobbles a second whatever the length, as t * seconds is real time. The pitch
        // wavering above instead makes seven turns per burp.
        const double wobble = 0.6 + 0.4 * std::sin(2.0 * kPi * 11.0 * t * seconds);
        // Peaks at t = 0.42 and reaches zero at t = 0.83, so the last sixth is silent.
        const double envelope = std::sin(kPi * std::min(1.0, t * 1.2)) * wobble;
        out[i] += static_cast<float>(0.45 * envelope * saw);
    }
}

// Makes the loudest sample equal peak, so amplitudes in a recipe count only against each other,
// and layers may add up beyond 1 before this. Silence is left as it is, which avoids dividing by
// zero.
void Normalise(Samples& samples, float peak)
{
    float high = 0.0f;
    for (float s : samples)
        high = std::max(high, std::fabs(s));
    if (high <= 0.0f)
        return;
    const float scale = peak / high;
    for (float& s : samples)
        s *= scale;
}

void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PutTag(std::vector<uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

std::vector<uint8_t> EncodeWav(const Samples& samples)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    PutTag(bytes, "RIFF");
    // The size leaves out the 8 bytes up to and including itself: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36.
    PutU32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);                   // PCM
    PutU16(bytes, 1);                   // mono
    PutU32(bytes, kSampleRate);
    PutU32(bytes, kSampleRate * 2);     // bytes per second
    PutU16(bytes, 2);                   // bytes per frame
    PutU16(bytes, 16);                  // bits per sample
    PutTag(bytes, "data");
    PutU32(bytes, dataSize);
    for (float s : samples) {
        // A value beyond 1 would not fit 16 bits, so it is cut to plus or minus 32767.
        const float clamped = std::max(-1.0f, std::min(1.0f, s));
        PutU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
    }
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::printf("wavgen: can't create %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only here, so the stream is checked after closing.
    out.close();
    if (!out) {
        std::printf("wavgen: failed to write %s\n", path.c_str());
        return false;
    }
    return true;
}

struct Effect {
    const char* name;
    std::function<void(Samples&, Noise&)> make;
};

// Each entry's noise seed follows from its place in the table. An entry inserted in the middle
// changes the noise of those after it; one added at the end leaves the others as they were. Within
// a recipe the noise calls share one generator, so their order matters too.
const Effect kEffects[] = {
    {"click.wav", [](Samples& s, Noise& n) {
         AddNoise(s, n, 0.0, 0.03, 0.6, 220.0, 0.8);
         AddTone(s, 0.0, 0.04, 2400.0, 0.7, 120.0);
     }},
    // A soft whoosh rising into a two-note chime (G and the C above).
    {"navigate_40.wav", [](Samples& s, Noise& n) {
         AddWhoosh(s, n, 0.0, 0.32, 1.6, 0.04, 0.35);
         AddSweep(s, 0.0, 0.3, 300.0, 620.0, 0.12, 3.0);
         AddBell(s, 0.18, 0.6, 1568.0, 0.55);
         AddBell(s, 0.28, 0.7, 2093.0, 0.5);
     }},
    {"bell_tinkle.wav", [](Samples& s, Noise&) {
         AddBell(s, 0.00, 0.9, 1760.0, 0.7);
         AddBell(s, 0.12, 0.9, 2093.0, 0.6);
         AddBell(s, 0.24, 1.0, 2637.0, 0.5);
     }},
    {"cashreg.wav", [](Samples& s, Noise& n) {
         AddNoise(s, n, 0.0, 0.08, 0.7, 60.0, 0.5);
         AddNoise(s, n, 0.09, 0.06, 0.5, 70.0, 0.4);
         AddBell(s, 0.15, 1.0, 2093.0, 0.8);
         AddBell(s, 0.15, 1.0, 2637.0, 0.5);
     }},
    {"crunch.wav", [](Samples& s, Noise& n) {
         const double starts[] = {0.0, 0.05, 0.09, 0.16, 0.21, 0.27};
         // Each burst lasts 0.07 s and the starts are 0.04 to 0.07 s apart, so the crunch has no
         // gaps.
         for (double start : starts)
             AddNoise(s, n, start, 0.07, 0.8, 45.0, 0.35);
     }},
    {"rubber_ducky.wav", [](Samples& s, Noise&) {
         // This shape returns to 0 at the end, so the pitch rises from 900 to about 1500 Hz and
         // falls back, with a flutter of 48 Hz either way.
         AddSweep(s, 0.0, 0.32, 900.0, 1500.0, 0.6, 2.0,
             [](double t) { return std::sin(kPi * t) + 0.08 * std::sin(2.0 * kPi * 18.0 * t); });
         // Both ends are doubled and the shape is the same, so this layer stays exactly an octave
         // above the first.
         AddSweep(s, 0.0, 0.32, 1800.0, 3000.0, 0.2, 4.0,
             [](double t) { return std::sin(kPi * t) + 0.08 * std::sin(2.0 * kPi * 18.0 * t); });
     }},
    {"lusk-churchbell1.wav", [](Samples& s, Noise&) {
         AddBell(s, 0.0, 2.4, 330.0, 0.9);
     }},
    {"kiss.wav", [](Samples& s, Noise& n) {
         AddSweep(s, 0.0, 0.10, 2200.0, 500.0, 0.7, 25.0);
         AddNoise(s, n, 0.0, 0.05, 0.3, 80.0, 0.6);
     }},
    {"burp.wav", [](Samples& s, Noise&) {
         AddBurp(s, 0.5);
     }},
    {"whistleup.wav", [](Samples& s, Noise&) {
         // The square makes the rise slow at first: halfway through, the pitch is only 600 + 1300
         // * 0.25 = 925 Hz.
         AddSweep(s, 0.0, 0.45, 600.0, 1900.0, 0.7, 1.5,
             [](double t) { return t * t + 0.02 * std::sin(2.0 * kPi * 12.0 * t); });
     }},
    {"doorcreak.wav", [](Samples& s, Noise& n) {
         AddCreak(s, n, 0.0, 0.9);
     }},
    {"lusk14-bonus.wav", [](Samples& s, Noise&) {
         const double notes[] = {523.25, 659.26, 783.99, 1046.5};
         for (int i = 0; i < 4; ++i) {
             // Notes start 0.07 s apart and last 0.3 s, so they ring into each other.
             AddTone(s, 0.07 * i, 0.3, notes[i], 0.5, 9.0);
             AddTone(s, 0.07 * i, 0.3, notes[i] * 2.0, 0.15, 14.0);
         }
     }},
};

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: tovu-wavgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    uint32_t seed = 20261;
    // Each effect gets its own buffer and generator. Levelling comes before encoding, which would
    // otherwise clip loud mixes. The first file that can't be written ends the run with 1; earlier
    // files stay.
    for (const Effect& effect : kEffects) {
        Samples samples;
        Noise noise(seed++);
        effect.make(samples, noise);
        Normalise(samples, 0.85f);
        if (!WriteFile(folder + "/" + effect.name, EncodeWav(samples)))
            return 1;
    }
    return 0;
}

/*
 * Renders MIDI notes through FluidSynth and adds the sound to 16-bit buffers that may already hold
 * other audio. The constructor makes the settings and then the synthesiser; either step can fail,
 * so the methods that use the synthesiser check its pointer first. NoteOn refuses notes until
 * LoadSoundFont has succeeded, and MixInto turns the sounding notes into samples block by block.
 */
#include "foundation/sound/MidiSynth.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace Tovu {

namespace {

constexpr int kChannel = 0;
constexpr int kBlockFrames = 256;

// Asked first, so that a missing or foreign file costs no message from the
// synthesiser.
bool IsSoundFont(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && fluid_is_soundfont(path.c_str());
}

// To the nearest sample value: the synthesiser's silence is not always an
// exact 0, and must leave what the buffer held as it was.
int16_t ClipSample(float value)
{
    return static_cast<int16_t>(std::lrint(std::max(-32768.0f, std::min(32767.0f, value))));
}

}

struct MidiSynth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

MidiSynth::MidiSynth(int sampleRate, float gain) : m_impl(new Impl)
{
    m_impl->settings = new_fluid_settings();
    if (!m_impl->settings)
        return;
    // Rate and gain go in before the synthesiser is created, since it takes its sample rate from
    // the settings at that moment.
    fluid_settings_setnum(m_impl->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(m_impl->settings, "synth.gain", gain);
    m_impl->synth = new_fluid_synth(m_impl->settings);
}

MidiSynth::~MidiSynth()
{
    // The synthesiser goes first because it still refers to the settings.
    if (m_impl->synth)
        delete_fluid_synth(m_impl->synth);
    if (m_impl->settings)
        delete_fluid_settings(m_impl->settings);
}

bool MidiSynth::IsMade() const
{
    return m_impl->synth != nullptr;
}

bool MidiSynth::LoadSoundFont(const std::string& path)
{
    if (!m_impl->synth || !IsSoundFont(path) || fluid_synth_sfload(m_impl->synth, path.c_str(), 1) == FLUID_FAILED)
        return false;
    m_hasSoundFont = true;
    return true;
}

bool MidiSynth::NoteOn(int note, int velocity)
{
    // Velocity 0 is refused because MIDI reads such a note-on as a note-off.
    if (!m_impl->synth || !m_hasSoundFont || note < 0 || note > 127 || velocity < 1 || velocity > 127)
        return false;
    return fluid_synth_noteon(m_impl->synth, kChannel, note, velocity) == FLUID_OK;
}

void MidiSynth::NoteOff(int note)
{
    if (m_impl->synth && note >= 0 && note <= 127)
        fluid_synth_noteoff(m_impl->synth, kChannel, note);
}

void MidiSynth::MixInto(int16_t* samples, int frames, int channels)
{
    if (!m_impl->synth || !samples || channels < 1)
        return;
    float rendered[kBlockFrames * 2];
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        std::fill(rendered, rendered + block * 2, 0.0f);
        // Both sides share one array, at offsets 0 and 1 with a step of 2, so frame 3 fills
        // elements 6 and 7.
        fluid_synth_write_float(m_impl->synth, block, rendered, 0, 2, rendered, 1, 2);
        for (int frame = 0; frame < block; ++frame) {
            const float left = rendered[frame * 2] * 32767.0f;
            const float right = rendered[frame * 2 + 1] * 32767.0f;
            for (int channel = 0; channel < channels; ++channel) {
                // Mono gets the average; with four channels the order is left, right, left, right.
                const float value = channels == 1 ? (left + right) * 0.5f : (channel % 2 == 0 ? left : right);
                // The sum is clipped, not wrapped: 30000 + 10000 gives 32767.
                samples[channel] = ClipSample(samples[channel] + value);
            }
            samples += channels;
        }
        frames -= block;
    }
}

int MidiSynth::GetVoiceCount() const
{
    return m_impl->synth ? fluid_synth_get_active_voice_count(m_impl->synth) : 0;
}

}

#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Tovu {

// A software MIDI synthesiser that plays one sound font: notes on MIDI
// channel 0, rendered on demand and added into 16-bit samples. The back end
// (MidiSynthFluid.cpp) wraps FluidSynth.
//
// Notes may be struck on one thread while another renders: the synthesiser
// serialises its calls itself. Making one, loading its font and destroying
// it belong to one thread, with no rendering going on meanwhile.
class MidiSynth {
public:
    // sampleRate in frames a second; gain scales every voice (0.2 is the
    // synthesiser's own default).
    MidiSynth(int sampleRate, float gain);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // False when the synthesiser could not be made; such a one takes no
    // font and plays nothing.
    bool IsMade() const;
    // False, loading nothing, when the path is not a readable sound font.
    // The first font loaded is the one played.
    bool LoadSoundFont(const std::string& path);
    bool HasSoundFont() const { return m_hasSoundFont; }

    // note 0 to 127, velocity 1 to 127; false when the synthesiser did not
    // take the note (no font, a value out of range).
    bool NoteOn(int note, int velocity);
    // Releases the note: it dies away as its instrument does.
    void NoteOff(int note);
    // Adds the synthesiser's next frames to interleaved 16-bit samples with
    // the given number of channels, clipped to the sample range: with one
    // channel the mean of left and right, with more the left on the even
    // channels and the right on the odd ones.
    void MixInto(int16_t* samples, int frames, int channels);
    // The voices sounding, released ones included until they have died
    // away; 0 when the synthesiser could not be made.
    int GetVoiceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_hasSoundFont = false;
};

}

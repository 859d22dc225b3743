#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// One 16-bit mono sample of an Impulse Tracker module. The sample plays at
// c5Speed samples per second for the note C-5 (note 60).
struct ItSample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t c5Speed = 22050;
    bool isLooped = false;
    uint32_t loopBegin = 0;
    uint32_t loopEnd = 0;             // one past the last looped sample
    uint8_t volume = 64;              // 0..64
};

// One cell of a pattern: an empty field is -1.
struct ItCell {
    int note = -1;                    // 0..119 (60 = C-5), or kNoteOff / kNoteCut
    int sample = -1;                  // 1-based sample number
    int volume = -1;                  // 0..64
    int command = -1;                 // 1 = A (speed), 2 = B, ... 20 = T (tempo)
    int parameter = 0;
};

struct ItPattern {
    ItPattern(int rows, int channels);
    ItCell& At(int row, int channel) { return m_cells[row * m_channels + channel]; }
    const ItCell& At(int row, int channel) const { return m_cells[row * m_channels + channel]; }
    int Rows() const { return m_rows; }
    int Channels() const { return m_channels; }

private:
    int m_rows;
    int m_channels;
    std::vector<ItCell> m_cells;
};

// A sample-based module (no instruments): samples, patterns and the order
// in which the patterns play. A player that loops the song starts again at
// the first order after the last.
struct ItModule {
    std::string name;
    int speed = 6;                    // ticks per row
    int tempo = 125;                  // beats per minute
    int globalVolume = 128;           // 0..128
    int mixVolume = 48;               // 0..128
    std::vector<int> channelPans;     // 0..64 per used channel, 32 = centre
    std::vector<ItSample> samples;
    std::vector<ItPattern> patterns;
    std::vector<int> orders;          // pattern numbers
};

const int kNoteOff = 255;
const int kNoteCut = 254;

// Note number of a name such as "C-5", "F#3" or "Bb4"; -1 when it is none.
int ItNote(const std::string& name);

// The module in Impulse Tracker ("IMPM") form. Empty when the module breaks
// a limit of the format (more than 64 channels, 200 rows, 99 samples, 200
// patterns or 255 orders, or a loop outside its sample); the reason is
// printed.
std::vector<uint8_t> WriteItModule(const ItModule& module);

}

/*
 * Turns an ItModule into the bytes of an Impulse Tracker file and converts note names to note
 * numbers. WriteItModule first has CheckModule refuse a module that breaks a limit, then fills one
 * ByteWriter from front to back: header, order list, offset table, sample headers, patterns,
 * sample data. Offsets aren't known when their fields are written, so zeros go in first and are
 * patched once the target's position is reached. ItPattern holds the cells that WritePattern
 * packs, and ItNote supplies note numbers for them.
 */
#include "tools/trackergen/ItWriter.h"

#include <cstdio>

namespace Tovu {

namespace {

const int kMaxChannels = 64;
const int kMaxRows = 200;
const int kMaxSamples = 99;
const int kMaxPatterns = 200;
// The end-of-song mark counts towards this limit, so a module can have at most 254 orders of its
// own.
const int kMaxOrders = 255;
const int kPatternHeaderSize = 8;

// Collects the output in memory, numbers low byte first. Writes go to the end, so Size() taken
// before a write is the file offset of what follows.
class ByteWriter {
public:
    void U8(int value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value)
    {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Tag(const char* tag)
    {
        for (int i = 0; i < 4; ++i)
            U8(tag[i]);
    }
    // A fixed-size field, cut to leave room for a terminating zero.
    void Text(const std::string& text, size_t size)
    {
        // The last byte is zero whatever the text: with size 26 at most 25 characters are kept,
        // and shorter text is filled up with zeros.
        for (size_t i = 0; i < size; ++i)
            U8(i < text.size() && i + 1 < size ? text[i] : 0);
    }
    // Overwrites four bytes and never extends the buffer, so a placeholder must already have been
    // written there.
    void PatchU32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void PatchU16(size_t at, uint32_t value)
    {
        m_bytes[at] = static_cast<uint8_t>(value);
        m_bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Must pass before any byte is written: the header and cell writers rely on its counts, and each
// pattern needs exactly one channel per pan entry. It stops at the first problem and prints it.
bool CheckModule(const ItModule& module)
{
    if (module.channelPans.empty() || module.channelPans.size() > kMaxChannels) {
        std::printf("trackergen: %s: needs 1 to %d channels\n", module.name.c_str(), kMaxChannels);
        return false;
    }
    if (module.samples.empty() || module.samples.size() > kMaxSamples) {
        std::printf("trackergen: %s: needs 1 to %d samples\n", module.name.c_str(), kMaxSamples);
        return false;
    }
    if (module.patterns.empty() || module.patterns.size() > kMaxPatterns) {
        std::printf("trackergen: %s: needs 1 to %d patterns\n", module.name.c_str(), kMaxPatterns);
        return false;
    }
    if (module.orders.empty() || module.orders.size() + 1 > kMaxOrders) {
        std::printf("trackergen: %s: needs 1 to %d orders\n", module.name.c_str(), kMaxOrders - 1);
        return false;
    }
    for (int order : module.orders) {
        if (order < 0 || order >= static_cast<int>(module.patterns.size())) {
            std::printf("trackergen: %s: order names pattern %d\n", module.name.c_str(), order);
            return false;
        }
    }
    for (const ItPattern& pattern : module.patterns) {
        if (pattern.Rows() < 1 || pattern.Rows() > kMaxRows
            || pattern.Channels() != static_cast<int>(module.channelPans.size())) {
            std::printf("trackergen: %s: bad pattern size\n", module.name.c_str());
            return false;
        }
    }
    for (const ItSample& sample : module.samples) {
        // loopEnd may equal the sample's length, since it is one past the last looped sample. An
        // empty loop such as 10 to 10 is refused.
        if (sample.data.empty()
            || (sample.isLooped
                && (sample.loopBegin >= sample.loopEnd || sample.loopEnd > sample.data.size()))) {
            std::printf("trackergen: %s: bad sample %s\n", module.name.c_str(), sample.name.c_str());
            return false;
        }
    }
    return true;
}

// Packs row by row. Empty cells take no space, but each row still ends with a zero byte, so 64
// empty rows pack to 64 bytes after the 8-byte header.
void WritePattern(ByteWriter& out, const ItPattern& pattern)
{
    const size_t start = out.Size();
    out.U16(0);                         // packed length, patched below
    out.U16(static_cast<uint32_t>(pattern.Rows()));
    out.U32(0);
    for (int row = 0; row < pattern.Rows(); ++row) {
        for (int channel = 0; channel < pattern.Channels(); ++channel) {
            const ItCell& cell = pattern.At(row, channel);
            int mask = 0;
            if (cell.note >= 0)
                mask |= 1;
            if (cell.sample > 0)
                mask |= 2;
            if (cell.volume >= 0)
                mask |= 4;
            if (cell.command > 0)
                mask |= 8;
            if (mask == 0)
                continue;
            // Every cell states its own mask: no field is taken over from
            // the channel's previous cell.
            out.U8(0x80 | (channel + 1));
            // The channel went out plus one because a zero in its place ends the row. Note 60,
            // sample 1 and volume 60 on channel 0 become 0x81, 0x07, 60, 1, 60.
            out.U8(mask);
            if (mask & 1)
                out.U8(cell.note);
            if (mask & 2)
                out.U8(cell.sample);
            // Values above 64 have other meanings in the format's volume column, hence the cap.
            if (mask & 4)
                out.U8(cell.volume > 64 ? 64 : cell.volume);
            if (mask & 8) {
                out.U8(cell.command);
                out.U8(cell.parameter);
            }
        }
        out.U8(0);
    }
    out.PatchU16(start, static_cast<uint32_t>(out.Size() - start - kPatternHeaderSize));
}

}

ItPattern::ItPattern(int rows, int channels)
    : m_rows(rows), m_channels(channels), m_cells(static_cast<size_t>(rows * channels))
{
}

// Semitones of the letter plus twelve per octave, then the accidental: "A-4" is 9 + 48 = 57 and
// "Bb4" is 11 + 48 - 1 = 58. Letters must be upper case, and a natural note needs the "-".
int ItNote(const std::string& name)
{
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};     // A B C D E F G
    if (name.size() != 3 || name[0] < 'A' || name[0] > 'G' || name[2] < '0' || name[2] > '9')
        return -1;
    int note = kSemitones[name[0] - 'A'] + 12 * (name[2] - '0');
    if (name[1] == '#')
        ++note;
    else if (name[1] == 'b')
        --note;
    else if (name[1] != '-')
        return -1;
    // Checked after the accidental, which can leave the range: "Cb0" comes to -1 and "B#9" to 120.
    return note >= 0 && note < 120 ? note : -1;
}

std::vector<uint8_t> WriteItModule(const ItModule& module)
{
    if (!CheckModule(module))
        return {};
    const uint32_t orderCount = static_cast<uint32_t>(module.orders.size() + 1);
    const uint32_t sampleCount = static_cast<uint32_t>(module.samples.size());
    const uint32_t patternCount = static_cast<uint32_t>(module.patterns.size());

    ByteWriter out;
    out.Tag("IMPM");
    out.Text(module.name, 26);
    out.U8(4);                          // row highlight: beat
    out.U8(16);                         // row highlight: bar
    out.U16(orderCount);
    out.U16(0);                         // no instruments: notes name samples
    out.U16(sampleCount);
    out.U16(patternCount);
    out.U16(0x0214);                    // made with: tracker version 2.14
    out.U16(0x0214);                    // compatible with
    out.U16(0x0001 | 0x0008);           // stereo, linear slides
    out.U16(0);                         // no song message
    out.U8(module.globalVolume);
    out.U8(module.mixVolume);
    out.U8(module.speed);
    out.U8(module.tempo);
    out.U8(128);                        // panning separation
    out.U8(0);                          // pitch wheel depth
    out.U16(0);                         // message length
    out.U32(0);                         // message offset
    out.U32(0);
    for (int channel = 0; channel < kMaxChannels; ++channel) {
        if (channel < static_cast<int>(module.channelPans.size()))
            out.U8(module.channelPans[channel] & 0x7F);
        else
            out.U8(32 | 128);           // centre, switched off
    }
    for (int channel = 0; channel < kMaxChannels; ++channel)
        out.U8(64);
    for (int order : module.orders)
        out.U8(order);
    out.U8(255);                        // end of song

    // One table serves both kinds, samples first. With 6 samples and 3 patterns it has 9 entries,
    // and the first pattern's offset is entry 6.
    const size_t sampleOffsetsAt = out.Size();
    for (uint32_t i = 0; i < sampleCount + patternCount; ++i)
        out.U32(0);                     // patched below

    std::vector<size_t> sampleHeaders;
    for (uint32_t i = 0; i < sampleCount; ++i) {
        const ItSample& sample = module.samples[i];
        out.PatchU32(sampleOffsetsAt + 4 * i, static_cast<uint32_t>(out.Size()));
        sampleHeaders.push_back(out.Size());
        out.Tag("IMPS");
        out.Text(sample.name, 12);
        out.U8(0);
        out.U8(64);                     // global volume
        out.U8(0x01 | 0x02 | (sample.isLooped ? 0x10 : 0));   // present, 16-bit, loop
        out.U8(sample.volume > 64 ? 64 : sample.volume);
        out.Text(sample.name, 26);
        out.U8(0x01);                   // signed data
        out.U8(32);                     // default pan, not applied
        out.U32(static_cast<uint32_t>(sample.data.size()));
        out.U32(sample.isLooped ? sample.loopBegin : 0);
        out.U32(sample.isLooped ? sample.loopEnd : 0);
        out.U32(sample.c5Speed);
        out.U32(0);                     // sustain loop
        out.U32(0);
        out.U32(0);                     // data offset, patched below
        out.U32(0);                     // no vibrato
    }
    for (uint32_t i = 0; i < patternCount; ++i) {
        out.PatchU32(sampleOffsetsAt + 4 * (sampleCount + i), static_cast<uint32_t>(out.Size()));
        WritePattern(out, module.patterns[i]);
    }
    for (uint32_t i = 0; i < sampleCount; ++i) {
        // 0x48 is where the data offset lies within the sample header written above, so it has to
        // change if the fields before it do.
        out.PatchU32(sampleHeaders[i] + 0x48, static_cast<uint32_t>(out.Size()));
        for (int16_t value : module.samples[i].data)
            out.U16(static_cast<uint16_t>(value));
    }
    // Bytes() returns a reference to a member, so without the move the whole module would be
    // copied.
    return std::move(out.Bytes());
}

}

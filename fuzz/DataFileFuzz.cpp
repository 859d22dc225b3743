// Feeds arbitrary bytes to File as a data file in memory and runs every kind
// of read over it until the data is used up. The first byte chooses text or
// binary mode and whether the file carries a version, the second the order
// of the reads; the rest is the file.
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool isBinary = (data[0] & 1) != 0;
    const bool hasVersion = (data[0] & 2) != 0;
    unsigned order = data[1];
    Tovu::File file(hasVersion, Tovu::File::kImplMemory);
    auto* memory = static_cast<Tovu::FileImplMem*>(file.GetImpl().GetPtr());
    memory->SetData(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    file.OpenRead("fuzz.txt", isBinary, false);

    std::string text;
    int integer = 0;
    float number = 0.0f;
    unsigned char bytes[16];
    // Each read that finds data uses up at least one byte, so a run of
    // failed reads means the end; the cap only bounds a faulty reader.
    int misses = 0;
    for (int step = 0; step < 100000 && misses < 16; ++step) {
        bool hasData = false;
        switch ((order + step) % 11) {
        case 0: hasData = file.GetString(text); break;
        case 1: hasData = file.GetDataLine(text); break;
        case 2: hasData = file.GetInteger(integer); break;
        case 3: hasData = file.GetFloat(number); break;
        case 4: hasData = file.GetLocalisedString(text); break;
        case 5: hasData = file.GetToken(text); break;
        case 6: hasData = file.GetIntToken(integer); break;
        case 7: hasData = file.GetFloatToken(number); break;
        case 8: hasData = file.FindToken("end:"); break;
        case 9: hasData = !file.GetRestOfLine().empty(); break;
        case 10: hasData = file.GetBinary(static_cast<int>(sizeof(bytes)), bytes) > 0; break;
        }
        misses = hasData ? 0 : misses + 1;
    }
    file.GetSize();
    return 0;
}

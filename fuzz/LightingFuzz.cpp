// Feeds arbitrary bytes to the lighting reader as a versioned text file in
// memory. Every outcome is fine except a crash, a leak or undefined
// behaviour; a file that loads must leave the light directional.
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "scene/lighting/Lighting.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovu::File file(true, Tovu::File::kImplMemory);
    static_cast<Tovu::FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz.lite"))
        return 0;
    Tovu::Lighting light;
    if (light.Load(file) && light.position[3] != 0.0f)
        std::abort();
    return 0;
}

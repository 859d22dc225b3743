// Feeds arbitrary bytes to the room reader as a room file in the data
// folder, and when it loads, draws the room, gathers its collision polygons
// and applies its lighting. The fuzzed file may name the lighting file
// "l.lite" and the scenery "t.leaf", "c.comp" or "self.comp".
#include "world/levels/Room.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    Tovu::fuzz::WriteData("l.lite",
                          "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovu;
    fuzz::WriteData("fuzz.room", std::string(reinterpret_cast<const char*>(data), size));
    Room room(0);
    if (!room.Load("fuzz.room"))
        return 0;
    room.Draw();
    HeightWallSet set;
    BoundingSphere sphere(0, 0, 0, 100);
    room.GetCollisionPolys(&set, &sphere);
    room.ApplyLighting();
    return 0;
}

/*
 * Draws and seeds level random numbers, narrowing each double to a float.
 */
#include "world/levels/LevelRandom.h"
#include "foundation/core/Random.h"

#include <cmath>
#include <cstdint>

namespace Tovu {

float LevelRandom()
{
    return NarrowUnitReal(MtRandomReal());
}

void SeedLevelRandom(int seed)
{
    MtSeed(static_cast<uint32_t>(seed));
}

float NarrowUnitReal(double value)
{
    const float narrowed = static_cast<float>(value);
    // 0.99999999 rounds to 1.0f, so the largest float below 1 is returned instead.
    return narrowed < 1.0f ? narrowed : std::nextafter(1.0f, 0.0f);
}

}

#pragma once

namespace Tovu {

// Random numbers for building levels, from the process's one Mersenne
// Twister. The game seeds it from the player's name before it loads a zoo,
// so that the random steps of the zoo's build repeat on every load.

// In [0, 1).
float LevelRandom();
void SeedLevelRandom(int seed);

// A double in [0, 1) as a float still below 1: the values nearest 1 would
// otherwise round up to 1 itself.
float NarrowUnitReal(double value);

}

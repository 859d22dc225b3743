#pragma once
#include <cstdint>

namespace Tovu {

// The process-wide Mersenne Twister (MT19937). Seeded with a known value it
// yields the same sequence on every run, so level layouts and the zoo's
// choices repeat. One generator for the whole process, unguarded: only the
// main thread draws from it. A generator never seeded starts as if seeded
// with 5489.

void MtSeed(uint32_t seed);
void MtSeedByArray(const uint32_t* keys, int length);

uint32_t MtRandomInt32();
// [0, 2^31)
int32_t MtRandomInt31();
// [0, 1]
double MtRandomRealClosed();
// [0, 1)
double MtRandomReal();
// (0, 1)
double MtRandomRealOpen();
// [0, 1) with 53-bit resolution, from two outputs.
double MtRandomRes53();

}

/*
 * Generates MT19937 random numbers from one shared block of 624 words. Seeding fills the block,
 * Refill turns it into the next one, and MtRandomInt32 hands its words out one by one after
 * scrambling their bits. The other draws are all built on MtRandomInt32, so each of them moves the
 * same sequence on.
 */
#include "foundation/core/Random.h"

namespace Tovu {

namespace {

const int kStateWords = 624;
const int kShiftWords = 397;
const uint32_t kMatrixA = 0x9908b0dfu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7fffffffu;
const uint32_t kDefaultSeed = 5489u;

uint32_t s_state[kStateWords];
// At 1 the first draw counts down to 0 and so refills before it reads a word.
int s_wordsLeft = 1;
int s_next = 0;
bool s_isSeeded = false;

uint32_t Twist(uint32_t u, uint32_t v)
{
    uint32_t mixed = (u & kUpperMask) | (v & kLowerMask);
    return (mixed >> 1) ^ ((v & 1u) ? kMatrixA : 0u);
}

// Regenerates the whole state in one pass.
void Refill()
{
    if (!s_isSeeded)
        MtSeed(kDefaultSeed);
    // Two loops spare a modulo on the index: from i = 227 on, i + 397 passes the end and wraps to
    // word 0, which this pass has already renewed.
    int i = 0;
    for (; i < kStateWords - kShiftWords; ++i)
        s_state[i] = s_state[i + kShiftWords] ^ Twist(s_state[i], s_state[i + 1]);
    for (; i < kStateWords - 1; ++i)
        s_state[i] = s_state[i + kShiftWords - kStateWords] ^ Twist(s_state[i], s_state[i + 1]);
    s_state[kStateWords - 1] = s_state[kShiftWords - 1] ^ Twist(s_state[kStateWords - 1], s_state[0]);
    s_wordsLeft = kStateWords;
    s_next = 0;
}

}

void MtSeed(uint32_t seed)
{
    s_state[0] = seed;
    for (int i = 1; i < kStateWords; ++i) {
        uint32_t previous = s_state[i - 1];
        s_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // Drops what was left of the old block, as the next draw must refill.
    s_wordsLeft = 1;
    s_isSeeded = true;
}

void MtSeedByArray(const uint32_t* keys, int length)
{
    MtSeed(19650218u);
    if (!keys || length <= 0)
        return;
    int i = 1;
    int j = 0;
    // The longer of the two lengths, so that every key is used and every state word is stirred.
    for (int k = (kStateWords > length ? kStateWords : length); k > 0; --k) {
        uint32_t previous = s_state[i - 1];
        s_state[i] = (s_state[i] ^ ((previous ^ (previous >> 30)) * 1664525u)) + keys[j] + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateWords) {
            // Word 0 takes the last word's value, so that word 1 still follows on from its
            // predecessor.
            s_state[0] = s_state[kStateWords - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int k = kStateWords - 1; k > 0; --k) {
        uint32_t previous = s_state[i - 1];
        s_state[i] = (s_state[i] ^ ((previous ^ (previous >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= kStateWords) {
            s_state[0] = s_state[kStateWords - 1];
            i = 1;
        }
    }
    // Only the top bit of word 0 enters the next refill; set, it ensures that the state is not all
    // zero.
    s_state[0] = 0x80000000u;
}

uint32_t MtRandomInt32()
{
    if (--s_wordsLeft == 0)
        Refill();
    uint32_t y = s_state[s_next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

int32_t MtRandomInt31()
{
    return static_cast<int32_t>(MtRandomInt32() >> 1);
}

double MtRandomRealClosed()
{
    return MtRandomInt32() * (1.0 / 4294967295.0);
}

double MtRandomReal()
{
    return MtRandomInt32() * (1.0 / 4294967296.0);
}

double MtRandomRealOpen()
{
    // The half keeps both ends out: the smallest result is 0.5 / 2^32.
    return (static_cast<double>(MtRandomInt32()) + 0.5) * (1.0 / 4294967296.0);
}

double MtRandomRes53()
{
    // 27 high bits and 26 more: a * 2^26 + b stays below 2^53, which a double holds exactly.
    uint32_t a = MtRandomInt32() >> 5;
    uint32_t b = MtRandomInt32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}

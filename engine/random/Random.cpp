/*
 * Expands one 64-bit seed into two state words and steps them in next(), from which the float and
 * integer draws take their bits. The same seed and the same calls in the same order therefore
 * repeat the same sequence.
 */
#include "engine/random/Random.h"

namespace vx {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // The mixing is one-to-one and x moves on between the calls, so the two words differ and
    // cannot both be zero, a state next() would never leave.
    state_[0] = splitmix(x);
    state_[1] = splitmix(x);
}

uint64_t Random::next() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps so that 1.0 itself can come out.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    // An empty range returns before next(), so it leaves the sequence where it was and avoids a
    // modulo by zero.
    if (max <= min) return min;
    // Widened first, because the span from the lowest to the highest int, 4294967295, does not fit
    // an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

}  // namespace vx

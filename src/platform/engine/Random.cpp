/*
 * Expands one 64-bit seed into two state words, steps them once per draw, and shapes each 32-bit
 * draw into a float or an integer within bounds.
 */
#include "platform/engine/Random.h"

namespace tv {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and identical on every compiler, unlike the standard distributions.
std::uint32_t Random::NextU32() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) {
    // Here the largest draw makes the factor exactly 1, which includes the upper end.
    return a + (b - a) * (static_cast<float>(NextU32() >> 8) / 16777215.0f);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Scales the draw to 0..span-1: for 2..5, a draw of 0x80000000 gives 1, hence 3.
    return static_cast<int>(a +
                            static_cast<std::int64_t>((static_cast<std::uint64_t>(NextU32()) * span) >> 32));
}

}  // namespace tv

#pragma once
// Game random numbers with a settable seed (--seed), the same sequence on every platform.
#include <cstdint>

namespace tv {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);
    std::uint32_t NextU32();
    float Value();  // [0, 1)
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty

  private:
    std::uint64_t state_[2];
};

}  // namespace tv

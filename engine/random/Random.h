#pragma once
// The engine's one seedable generator. A float range draw includes both bounds, an integer
// range draw excludes the upper bound, and value() is a float in [0, 1].
#include <cstdint>

namespace vx {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    float value();                     // [0, 1], both ends reachable
    float range(float min, float max);  // [min, max]
    int range(int min, int max);        // [min, max), min when max <= min
    uint64_t next();

private:
    uint64_t seed_ = 1;
    uint64_t state_[2] = {0, 0};
};

}  // namespace vx

// A small seeded generator (splitmix64) so the catalogue comes out the same
// on every machine and standard library.
#pragma once

#include <cstdint>

namespace level_rules {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    /// Next 64 random bits.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    /// Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(unit() * n); }
    /// True with probability p.
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

}  // namespace level_rules

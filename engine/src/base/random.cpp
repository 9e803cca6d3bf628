// The one random source: lrand48, so a seed replays the same draws.
#include "engine/random.h"

#include <cstdlib>

namespace engine {

float randomUnit() {
    // lrand48 gives 31 bits; the float rounding can reach 1.0 only for the
    // very top values, which we fold back under 1.
    float v = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    return v < 1.0f ? v : 0.99999994f;
}

void seedRandom(long seed) { srand48(seed); }

}  // namespace engine

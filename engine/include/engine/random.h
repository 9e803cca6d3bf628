// The game's one source of randomness: the C library's lrand48. Tests seed it
// with srand48 (or seedRandom) and get the same draws every run.
#pragma once

namespace engine {

/// A uniform value in [0, 1): lrand48() / 2^31.
float randomUnit();

/// srand48(seed).
void seedRandom(long seed);

}  // namespace engine

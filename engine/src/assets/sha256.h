// SHA-256 (FIPS 180-4), for checking shipped files against their manifest.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The digest of `size` bytes at `data`, as 64 lower-case hex digits; with
/// the CPU's SHA instructions where it has them.
std::string sha256Hex(const void* data, std::size_t size);

/// The same digest by plain arithmetic alone: what runs where the CPU has no
/// SHA instructions, and what the tests hold the fast path to.
std::string sha256HexPortable(const void* data, std::size_t size);

/// Whether sha256Hex runs on the CPU's SHA instructions here; false where it
/// is the portable code itself.
bool sha256UsesCpuInstructions();

}  // namespace engine

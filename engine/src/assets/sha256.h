// SHA-256 (FIPS 180-4), for checking shipped files against their manifest.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The digest of `size` bytes at `data`, as 64 lower-case hex digits.
std::string sha256Hex(const void* data, std::size_t size);

}  // namespace engine

// FNV-1a, 64 bits: the fingerprint the pinned tests compare (draw lists,
// text bitmaps, the determinism check's final state). One copy, so that a
// pinned value means the same thing in every test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace test_support {

/// FNV's 64-bit offset basis, where a fingerprint starts.
inline constexpr uint64_t kFnv1aBasis = 14695981039346656037ull;

/// `hash` continued over the `size` bytes at `bytes`. Named apart: as an
/// overload, fnv1a("--\n", hash) would pick it and take `hash` for the size.
inline uint64_t fnv1aBytes(const void* bytes, std::size_t size, uint64_t hash = kFnv1aBasis) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    return hash;
}

/// `hash` continued over `bytes`.
inline uint64_t fnv1a(std::string_view bytes, uint64_t hash = kFnv1aBasis) {
    return fnv1aBytes(bytes.data(), bytes.size(), hash);
}

}  // namespace test_support

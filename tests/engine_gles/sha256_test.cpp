// The digest with the CPU's SHA instructions and without them: the same
// bytes give the same digest, at every length around the block and padding
// edges and over a long run of blocks. (The published vectors go through
// the manifest check in engine_render's file_utils_test.)
#include "assets/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, FastAndPortableDigestsAgree) {
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (size_t n = 0; n <= 300; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(engine::sha256Hex(bytes.data(), n), engine::sha256HexPortable(bytes.data(), n));
    }
    EXPECT_EQ(engine::sha256Hex(bytes.data(), bytes.size()), engine::sha256HexPortable(bytes.data(), bytes.size()));
    EXPECT_EQ(engine::sha256HexPortable("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace

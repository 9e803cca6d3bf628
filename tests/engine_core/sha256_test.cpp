// The manifest check's digest: the published vectors by both paths, and the
// CPU's SHA instructions against the portable code at every length around
// the block and padding edges and over a long run of blocks.
#include "../../engine/src/assets/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, PublishedVectorsByBothPaths) {
    const struct {
        std::string message;
        const char* digest;
    } vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the message's block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.message.size());
        EXPECT_EQ(engine::sha256Hex(v.message.data(), v.message.size()), v.digest);
        EXPECT_EQ(engine::sha256HexPortable(v.message.data(), v.message.size()), v.digest);
    }
}

TEST(Sha256, FastAndPortableDigestsAgree) {
    if (!engine::sha256UsesCpuInstructions())
        GTEST_SKIP() << "this CPU has no SHA instructions: sha256Hex is the portable code, nothing to compare";
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (size_t n = 0; n <= 300; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(engine::sha256Hex(bytes.data(), n), engine::sha256HexPortable(bytes.data(), n));
    }
    EXPECT_EQ(engine::sha256Hex(bytes.data(), bytes.size()), engine::sha256HexPortable(bytes.data(), bytes.size()));
}

}  // namespace

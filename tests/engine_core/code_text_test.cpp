// The checked codes' text: the CRC-24 of OpenPGP against its known answer,
// and bits of any width through the writer and back, padding included.
#include "engine/code_text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(CodeText, ChecksumIsOpenPgpsCrc24) {
    EXPECT_EQ(engine::crc24("123456789"), 0x21CF02u);  // the check value of CRC-24/OPENPGP
    // Empty input leaves the CRC at its starting value, which OpenPGP sets to 0xB704CE.
    EXPECT_EQ(engine::crc24(""), 0xB704CEu);
    EXPECT_EQ(engine::codeChecksum("").size(), engine::kCodeChecksumChars);
    const std::string code = std::string("Pabc") + engine::codeChecksum("Pabc");
    EXPECT_TRUE(engine::codeChecksumMatches(code));
    // The body changes by one character while substr(4), the checksum made for Pabc, stays, so the
    // two no longer agree.
    EXPECT_FALSE(engine::codeChecksumMatches("Pabd" + code.substr(4)));
    EXPECT_FALSE(engine::codeChecksumMatches("abc"));
}

TEST(CodeText, BitsOfAnyWidthReadBackAndTheAlphabetIsUrlSafe) {
    const std::vector<std::pair<uint32_t, int>> fields = {{1, 1}, {0, 3}, {121, 7}, {3, 2}, {0xFFFFFFu, 24}, {5, 5}};
    engine::CodeBitWriter w;
    for (const auto& [value, bits] : fields) w.put(value, bits);
    const std::string text = w.text();
    // The six widths add up to 42 bits. Adding 5 before the division rounds up, so 47 / 6 gives 7
    // characters.
    EXPECT_EQ(text.size(), (1 + 3 + 7 + 2 + 24 + 5 + 5) / 6u);
    EXPECT_EQ(engine::firstNonCodeCharacter(text), text.size());
    engine::CodeBitReader r(text);
    // The text stores no widths, so the reader has to ask for the same widths in the order they
    // were written.
    for (const auto& [value, bits] : fields) EXPECT_EQ(r.take(bits), value) << bits;
    EXPECT_TRUE(r.restIsZero());
    for (int digit = 0; digit < 64; ++digit) EXPECT_EQ(engine::codeDigit(engine::codeCharacter(digit)), digit);
    EXPECT_EQ(engine::codeCharacter(62), '-');
    EXPECT_EQ(engine::codeCharacter(63), '_');
    // The first three belong to ordinary Base64 or its padding. The last is negative where char is
    // signed, and still has to give -1.
    for (char c : {'+', '/', '=', ' ', '\0', '\x80'}) EXPECT_EQ(engine::codeDigit(c), -1) << int(c);
    EXPECT_EQ(engine::firstNonCodeCharacter("AB=C"), 2u);
    EXPECT_EQ(engine::codeCharacterName(' '), "a space");
    EXPECT_EQ(engine::codeCharacterName('\x01'), "\\x01");
}

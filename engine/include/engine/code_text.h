// Short checked codes that a player can paste or send as a link: runs of
// bits written as characters of the URL-safe base64 alphabet (A-Z a-z 0-9
// - _), six bits a character, most significant bit first, closed by the
// CRC-24 of OpenPGP (RFC 4880, 6.1) in four characters. What the bits mean
// is the code's owner's matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Characters a checksum takes.
inline constexpr size_t kCodeChecksumChars = 4;

/// The value 0 to 63 of a code character; -1 for a character outside the alphabet.
int codeDigit(char c);
/// The character of a value 0 to 63.
char codeCharacter(int digit);
/// Index of the first character of `text` outside the alphabet; text.size() when there is none.
size_t firstNonCodeCharacter(std::string_view text);
/// A character as a message names it: 'x' when printable, "a space", or \xNN.
std::string codeCharacterName(char c);

/// CRC-24 of OpenPGP over the bytes of `text`.
uint32_t crc24(std::string_view text);
/// The four characters of the CRC-24 of `text`.
std::string codeChecksum(std::string_view text);
/// Whether `code` ends in the checksum of the characters before it.
bool codeChecksumMatches(std::string_view code);

/// Collects values, most significant bit first, into code characters; the last one is padded with zero bits.
class CodeBitWriter {
public:
    /// Appends the low `bits` bits of `value` (bits 0 to 32).
    void put(uint32_t value, int bits);
    /// The characters written so far.
    std::string text() const;

private:
    std::vector<uint8_t> sixes_;
    int used_ = 0;
};

/// Reads values back from code characters (all of them in the alphabet: check first).
class CodeBitReader {
public:
    explicit CodeBitReader(std::string_view text) : text_(text) {}
    /// The next `bits` bits (0 to 32) as a number; zero bits past the end.
    uint32_t take(int bits);
    /// Whether every bit left up to the end of the text is zero (it reads them).
    bool restIsZero();

private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace engine

/*
 * Packs values into text of six bits a character and reads them back, and guards such text with a
 * checksum. CodeBitWriter and CodeBitReader both go highest bit first, so values come back only
 * when taken in the order and widths they were put. The checksum is a CRC-24 written through the
 * same writer and appended to the text it covers.
 */
#include "engine/code_text.h"

#include <cstdio>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

int codeDigit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

char codeCharacter(int digit) { return kAlphabet[digit & 63]; }

size_t firstNonCodeCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (codeDigit(text[i]) < 0) return i;
    }
    return text.size();
}

std::string codeCharacterName(char c) {
    char text[8];
    // A space is the likeliest stray character in a pasted code, and invisible when quoted.
    if (c == ' ') return "a space";
    if (c > ' ' && c < 0x7f) {
        std::snprintf(text, sizeof text, "'%c'", c);
    } else {
        std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned char>(c));
    }
    return text;
}

uint32_t crc24(std::string_view text) {
    uint32_t crc = 0xB704CEu;
    for (char c : text) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16;
        for (int i = 0; i < 8; ++i) {
            // A bit pushed up to position 24 calls for the polynomial, whose own top bit clears it
            // again, so the value stays within 24 bits.
            crc <<= 1;
            if (crc & 0x1000000u) crc ^= 0x1864CFBu;
        }
    }
    return crc & 0xFFFFFFu;
}

std::string codeChecksum(std::string_view text) {
    CodeBitWriter w;
    w.put(crc24(text), 6 * kCodeChecksumChars);
    return w.text();
}

bool codeChecksumMatches(std::string_view code) {
    if (code.size() < kCodeChecksumChars) return false;
    const std::string_view text = code.substr(0, code.size() - kCodeChecksumChars);
    return codeChecksum(text) == code.substr(text.size());
}

void CodeBitWriter::put(uint32_t value, int bits) {
    for (int b = bits - 1; b >= 0; --b) {
        if (used_ == 0) sixes_.push_back(0);
        // used_ counts the bits filled in the last six: put(5, 3) with used_ at 0 stores 101000,
        // which is 40 and prints as 'o'. Bits not yet filled stay zero.
        sixes_.back() |= static_cast<uint8_t>(((value >> b) & 1u) << (5 - used_));
        used_ = (used_ + 1) % 6;
    }
}

std::string CodeBitWriter::text() const {
    std::string s;
    s.reserve(sixes_.size());
    for (uint8_t v : sixes_) s += kAlphabet[v];
    return s;
}

uint32_t CodeBitReader::take(int bits) {
    uint32_t value = 0;
    for (int b = 0; b < bits; ++b, ++at_) {
        // Past the end the reader yields zeros; a character outside the alphabet is -1 and yields
        // ones.
        const int six = at_ / 6 < text_.size() ? codeDigit(text_[at_ / 6]) : 0;
        value = (value << 1) | static_cast<uint32_t>((six >> (5 - at_ % 6)) & 1);
    }
    return value;
}

// Moves the reader on, up to and including the first one bit it meets.
bool CodeBitReader::restIsZero() {
    while (at_ < text_.size() * 6) {
        if (take(1)) return false;
    }
    return true;
}

}  // namespace engine

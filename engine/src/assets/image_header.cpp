#include "assets/image_header.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

uint32_t u8(const std::string& b, size_t at) { return static_cast<unsigned char>(b[at]); }
uint32_t u16(const std::string& b, size_t at) { return u8(b, at) << 8 | u8(b, at + 1); }
uint32_t u32(const std::string& b, size_t at) { return u16(b, at) << 16 | u16(b, at + 2); }

std::string pngHeader(const std::string& b, int& width, int& height) {
    // Signature, then the IHDR chunk first of all: length 13, width, height.
    if (b.size() < 24 || u32(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0) return "PNG without its header chunk";
    uint32_t w = u32(b, 16), h = u32(b, 20);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return "PNG of no size";
    // Every chunk within the file, as stb_image takes their lengths on trust;
    // an empty data chunk it would copy from nowhere.
    size_t at = 8;
    bool data = false;
    while (at < b.size()) {
        if (b.size() - at < 12) return "PNG cut inside a chunk";
        uint32_t length = u32(b, at);
        if (length > INT32_MAX || b.size() - at - 12 < length) return "PNG chunk past the end of the file";
        if (b.compare(at + 4, 4, "IDAT") == 0) {
            if (length == 0) return "PNG with an empty data chunk";
            data = true;
        }
        if (b.compare(at + 4, 4, "IEND") == 0) break;
        at += 12 + length;
    }
    if (!data) return "PNG without image data";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return "";
}

// Each table of a DHT segment: class and id, 16 code counts, then as many
// symbols as the counts add up to, at most 256.
bool huffmanTablesFit(const std::string& b, size_t at, size_t end) {
    while (at < end) {
        if (end - at < 17) return false;
        uint32_t symbols = 0;
        for (int i = 1; i <= 16; ++i) symbols += u8(b, at + i);
        if (symbols > 256 || end - at - 17 < symbols) return false;
        at += 17 + symbols;
    }
    return true;
}

bool isFrameMarker(uint32_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks every marker segment, also those between scans (progressive files
// bring Huffman tables there).
std::string jpegHeader(const std::string& b, int& width, int& height) {
    size_t at = 2;
    bool inScan = false;
    while (at < b.size()) {
        if (u8(b, at) != 0xFF) {
            if (!inScan) return "JPEG segments out of step";
            ++at;  // entropy-coded data
            continue;
        }
        size_t marker = at + 1;
        while (marker < b.size() && u8(b, marker) == 0xFF) ++marker;  // fill bytes
        if (marker >= b.size()) break;
        uint32_t m = u8(b, marker);
        at = marker + 1;
        if (m == 0x00 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) continue;  // stuffed byte, restart, TEM
        if (m == 0xD9) break;                                              // end of image
        if (m == 0xD8) return "JPEG that starts twice";
        if (b.size() - at < 2) return "JPEG cut inside a segment";
        size_t length = u16(b, at);
        if (length < 2 || b.size() - at < length) return "JPEG segment past the end of the file";
        if (isFrameMarker(m)) {
            if (length < 8) return "JPEG frame header too short";
            if (width) return "JPEG with two frame headers";
            height = static_cast<int>(u16(b, at + 3));
            width = static_cast<int>(u16(b, at + 5));
            if (width == 0 || height == 0) return "JPEG of no size";
        }
        if (m == 0xC4 && !huffmanTablesFit(b, at + 2, at + length)) return "JPEG Huffman table too large";
        if (m == 0xDA) {
            if (!width) return "JPEG scan before its frame header";
            inScan = true;
        }
        at += length;
    }
    if (!width) return "JPEG without a frame header";
    return "";
}

}  // namespace

std::string readImageHeader(const std::string& bytes, int& width, int& height) {
    width = height = 0;
    std::string problem = "not a PNG or JPEG file";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
        problem = pngHeader(bytes, width, height);
    else if (bytes.size() >= 2 && u16(bytes, 0) == 0xFFD8)
        problem = jpegHeader(bytes, width, height);
    if (!problem.empty()) width = height = 0;
    return problem;
}

}  // namespace engine

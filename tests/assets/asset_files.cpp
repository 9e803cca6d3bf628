/*
 * Finds and reads source and asset files and draws facts from them: names quoted in code, alias
 * and size tables, image sizes and the length of MP3 sound. Most functions work on text or bytes
 * already in memory, which readFile can supply, so they need no files of their own. Images and
 * sound are measured from their headers alone, without decoding pixels or samples. No results are
 * kept between calls.
 */
#include "asset_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace asset_test {

namespace {

// Bytes 01 2C give 300. The casts matter where char is signed, as a byte like FF would turn
// negative. The caller makes sure that both bytes exist.
uint32_t be16(const std::string& b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]); }

uint32_t be32(const std::string& b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

// The carriage return is included because getline leaves it on lines that end in CR LF.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const auto z = s.find_last_not_of(" \t\r");
    return s.substr(a, z - a + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size comparison comes first, since the unsigned subtraction would wrap for a tail longer
    // than the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string sourceDir() { return SKY_SOURCE_DIR; }

// Binary mode keeps line ends and other bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool fileExists(const std::string& path) { return std::filesystem::is_regular_file(path); }

std::optional<PixelSize> imageSize(const std::string& b) {
    static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
    // A PNG starts with 8 signature bytes, then the length and type of the IHDR chunk, so the
    // width is at 16, the height at 20, and 24 bytes are enough.
    if (b.size() >= 24 && b.compare(0, 8, kPng) == 0 && b.compare(12, 4, "IHDR") == 0)
        return PixelSize{int(be32(b, 16)), int(be32(b, 20))};
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return std::nullopt;
    size_t at = 2;
    // The bound covers the furthest read, the width at 7 and 8 bytes past the marker. A JPEG frame
    // header stores the height before the width.
    while (at + 9 < b.size()) {
        if (uint8_t(b[at]) != 0xFF) return std::nullopt;
        const uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // Start-of-frame markers carry the size; C4, C8 and CC are other tables.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return PixelSize{int(be16(b, at + 7)), int(be16(b, at + 5))};
        // The stored length counts its own two bytes but not the two of the marker: a length of 16
        // moves on by 18.
        at += 2 + be16(b, at + 2);
    }
    return std::nullopt;
}

// Escapes stay undecoded and repeated names are kept. The scan knows nothing of comments, so a
// name quoted in one is returned as well.
std::vector<std::string> assetLiterals(const std::string& code, const std::vector<std::string>& extensions) {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::string s = (*it)[1].str();
        for (const auto& ext : extensions)
            if (endsWith(s, ext)) out.push_back(s);
    }
    return out;
}

// "a%d.png" becomes a1.png to a4.png; a name without the placeholder comes back alone.
std::vector<std::string> expandFormat(const std::string& name) {
    const auto at = name.find("%d");
    if (at == std::string::npos) return {name};
    std::vector<std::string> out;
    for (int i = 1; i <= 4; ++i) out.push_back(name.substr(0, at) + std::to_string(i) + name.substr(at + 2));
    return out;
}

std::vector<std::string> sourceFiles(const std::string& dir, const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    // A missing folder gives an empty list, where the iterator would throw.
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) out.push_back(e.path().string());
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, std::string> parseAliases(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts a comment off; without a '#', find gives npos and the whole line stays. "a = b #
        // note" maps a to b, and a later line for the same name wins.
        line = line.substr(0, line.find('#'));
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string from = trim(line.substr(0, eq)), to = trim(line.substr(eq + 1));
        if (!from.empty() && !to.empty()) out[from] = to;
    }
    return out;
}

std::map<std::string, PixelSize> parseSizeTable(const std::string& markdown) {
    // Matches a row such as "| bg.png | 640 x 960 |", with or without backticks round the name.
    // Headings and other lines do not match and are passed over.
    static const std::regex row(R"re(^\|\s*`?([\w.\-]+\.(?:png|jpg))`?\s*\|\s*(\d+)\s*[x×]\s*(\d+)\s*\|)re");
    std::map<std::string, PixelSize> out;
    std::istringstream in(markdown);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row)) out[m[1]] = PixelSize{std::stoi(m[2]), std::stoi(m[3])};
    return out;
}

std::optional<Mp3Info> mp3Info(const std::string& b) {
    size_t at = 0;
    if (b.size() > 10 && b.compare(0, 3, "ID3") == 0) {
        // The tag's size is stored with 7 bits to a byte: 00 00 02 01 means 2 * 128 + 1 = 257. It
        // leaves out the 10-byte header and the optional 10-byte footer, which are added below.
        const size_t size = (size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) | (size_t(b[8] & 0x7F) << 7) |
                            size_t(b[9] & 0x7F);
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    static const int kRate1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static const int kRate2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
    static const int kFreq[] = {44100, 48000, 32000, -1};
    Mp3Info info;
    long samples = 0;
    int delay = 0, padding = 0;
    bool first = true;
    while (at + 4 <= b.size()) {
        const uint8_t h1 = uint8_t(b[at + 1]), h2 = uint8_t(b[at + 2]), h3 = uint8_t(b[at + 3]);
        if (uint8_t(b[at]) != 0xFF || (h1 & 0xE0) != 0xE0) {
            // Without a frame at the start the loop ends with no frames counted, which gives
            // nullopt further down. Later on, only a "TAG" block may follow the frames.
            if (first || b.compare(at, 3, "TAG") == 0) break;  // trailing ID3v1 tag
            return std::nullopt;
        }
        const int version = (h1 >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int layer = (h1 >> 1) & 3;    // 1: layer III
        const int rateIndex = h2 >> 4, freqIndex = (h2 >> 2) & 3, pad = (h2 >> 1) & 1;
        if (version == 1 || layer != 1 || kFreq[freqIndex] < 0) return std::nullopt;
        const bool mpeg1 = version == 3;
        const int kbps = (mpeg1 ? kRate1 : kRate2)[rateIndex];
        // Refuses both ends of the rate tables, the 0 and the -1, which give no frame length to
        // step by.
        if (kbps <= 0) return std::nullopt;
        // MPEG-2 halves the rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
        const int rate = kFreq[freqIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
        const int perFrame = mpeg1 ? 1152 : 576;
        // At 128 kbps and 44100 Hz this is 18432000 / 44100 = 417 bytes, or 418 with padding. The
        // division must come before the padding is added.
        const size_t length = size_t((mpeg1 ? 144 : 72) * kbps * 1000 / rate + pad);
        const bool mono = (h3 >> 6) == 3;
        info.sampleRate = rate;
        info.channels = mono ? 1 : 2;
        bool infoFrame = false;
        if (first) {
            // An encoder's info frame ("Xing"/"Info") holds no audio; LAME's tag
            // inside it gives the delay and padding it added.
            const size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
            // The info tag follows the 4-byte header and the side information: 36 bytes into an
            // MPEG-1 stereo frame.
            const size_t x = at + 4 + side;
            if (x + 8 <= b.size() && (b.compare(x, 4, "Xing") == 0 || b.compare(x, 4, "Info") == 0)) {
                infoFrame = true;
                const uint32_t flags = be32(b, x + 4);
                // The flags tell which optional fields come before the LAME tag. With all four
                // present it starts 120 bytes after x.
                const size_t lame = x + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
                                    ((flags & 8) ? 4 : 0);
                if (lame + 24 <= b.size() && b.compare(lame, 4, "LAME") == 0) {
                    // Three bytes hold two 12-bit numbers: 24 05 A0 gives a delay of 576 and a
                    // padding of 1440.
                    const uint8_t d0 = uint8_t(b[lame + 21]), d1 = uint8_t(b[lame + 22]), d2 = uint8_t(b[lame + 23]);
                    delay = (d0 << 4) | (d1 >> 4);
                    padding = ((d1 & 0x0F) << 8) | d2;
                }
            }
            first = false;
        }
        if (!infoFrame) {
            ++info.frames;
            samples += perFrame;
        }
        at += length;
    }
    // Also keeps the division below from using a sample rate that was never set.
    if (info.frames == 0) return std::nullopt;
    // With that delay and padding, 100 MPEG-1 frames at 44100 Hz last (115200 - 2016) / 44100,
    // about 2.57 seconds.
    info.seconds = double(samples - delay - padding) / info.sampleRate;
    return info;
}

}  // namespace asset_test

/*
 * Parses manifest text into entries by path and compares files with them, reporting a mismatch as
 * text and a match as an empty string. The size can be compared alone, before a file is read; the
 * full check repeats it and then hashes the bytes.
 */
#include "assets/asset_manifest.h"

#include <charconv>
#include <sstream>

#include "assets/sha256.h"

namespace engine {

std::map<std::string, ManifestEntry> parseManifest(const std::string& text) {
    std::map<std::string, ManifestEntry> entries;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t sizeEnd = line.find(' ');
        if (sizeEnd == std::string::npos || sizeEnd == 0) continue;
        ManifestEntry entry;
        auto [end, ec] = std::from_chars(line.data(), line.data() + sizeEnd, entry.size);
        // The number must fill the whole field: "12x" and values too big for the type are skipped.
        if (ec != std::errc() || end != line.data() + sizeEnd) continue;
        size_t hashEnd = line.find(' ', sizeEnd + 1);
        // 64 digits and the space after them: with the first space at 1, the second must be at 66.
        if (hashEnd != sizeEnd + 65) continue;
        entry.sha256 = line.substr(sizeEnd + 1, 64);
        if (entry.sha256.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
        // The rest of the line, so a path may contain spaces.
        std::string path = line.substr(hashEnd + 1);
        if (path.empty()) continue;
        // A path listed twice keeps its last entry.
        entries[path] = entry;
    }
    return entries;
}

std::string manifestSizeMismatch(uint64_t size, const ManifestEntry& entry) {
    if (size == entry.size) return "";
    return std::to_string(size) + " bytes where the manifest says " + std::to_string(entry.size);
}

std::string manifestMismatch(const std::string& bytes, const ManifestEntry& entry) {
    std::string size = manifestSizeMismatch(bytes.size(), entry);
    // A wrong size settles it without the cost of hashing.
    if (!size.empty()) return size;
    if (sha256Hex(bytes.data(), bytes.size()) != entry.sha256) return "its SHA-256 is not the manifest's";
    return "";
}

}  // namespace engine

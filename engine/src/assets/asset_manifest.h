// The asset manifest: the size and SHA-256 of every shipped file, kept as
// "manifest.txt" in the asset folder. Lines are "<bytes> <sha256> <path>",
// the path relative to that folder ("gfx/home_bg.jpg"); '#' starts a comment
// line. A file that does not match its line is treated as missing, so no
// decoder ever sees a damaged or foreign file.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

struct ManifestEntry {
    uint64_t size = 0;   // bytes
    std::string sha256;  // 64 lower-case hex digits
};

/// The entries of a manifest's text, by relative path; malformed lines are skipped.
std::map<std::string, ManifestEntry> parseManifest(const std::string& text);

/// Why a file of `size` bytes cannot be the one `entry` describes ("" when
/// the size is right), so a file of the wrong size is refused unread.
std::string manifestSizeMismatch(uint64_t size, const ManifestEntry& entry);

/// Why `bytes` are not the file `entry` describes ("" when they are).
std::string manifestMismatch(const std::string& bytes, const ManifestEntry& entry);

}  // namespace engine

// Reading the asset folder and the game's sources without any image or
// sound library: file headers are parsed here by hand.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace asset_test {

/// The work tree's root (where src/ and assets/ live).
std::string sourceDir();
/// Whole file as bytes; empty when unreadable.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

struct PixelSize {
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
    bool operator==(const PixelSize&) const = default;
};
/// Size from a PNG's IHDR or a JPEG's SOF marker; nothing for other data.
std::optional<PixelSize> imageSize(const std::string& bytes);

/// Every string literal in `code` that ends in one of `extensions` (".png" ...).
std::vector<std::string> assetLiterals(const std::string& code, const std::vector<std::string>& extensions);
/// A name with "%d" becomes its variants 1..4; other names stay as they are.
std::vector<std::string> expandFormat(const std::string& name);
/// Files under `dir` (recursively) with one of the given extensions.
std::vector<std::string> sourceFiles(const std::string& dir, const std::vector<std::string>& extensions);

/// "name = other" lines of an alias table; '#' starts a comment.
std::map<std::string, std::string> parseAliases(const std::string& text);

/// Rows "| name.png | W x H | ... |" of a Markdown table, by file name.
std::map<std::string, PixelSize> parseSizeTable(const std::string& markdown);

struct Mp3Info {
    int frames = 0;      ///< audio frames (the info frame excluded)
    int sampleRate = 0;  ///< Hz
    int channels = 0;
    double seconds = 0;  ///< playing time, encoder delay and padding removed
};
/// Walks the MPEG audio frames; nothing when the data is not an MP3.
std::optional<Mp3Info> mp3Info(const std::string& bytes);

}  // namespace asset_test

// The committed asset manifest must describe the shipped files exactly: the
// game treats a file that does not match it as missing. Hashes are taken
// with coreutils' sha256sum, independently of the engine's own check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "asset_files.h"
#include "engine/file_utils.h"

using namespace asset_test;

namespace {

struct Line {
    std::string size, sha256;
};

// "<bytes> <sha256> <path>" lines by path; '#' lines are comments.
std::map<std::string, Line> manifestLines(const std::string& text) {
    std::map<std::string, Line> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Line l;
        std::string path;
        fields >> l.size >> l.sha256;
        std::getline(fields >> std::ws, path);
        lines[path] = l;
    }
    return lines;
}

std::string sha256sum(const std::string& path) {
    std::string command = "sha256sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char digest[65] = {};
    const size_t n = fread(digest, 1, 64, pipe);
    pclose(pipe);
    return std::string(digest, n);
}

}  // namespace

TEST(AssetManifest, ListsEveryShippedFileWithItsSizeAndHash) {
    namespace fs = std::filesystem;
    const std::string assets = sourceDir() + "/assets";
    const auto listed = manifestLines(readFile(assets + "/manifest.txt"));
    ASSERT_FALSE(listed.empty()) << "no assets/manifest.txt: run scripts/asset_manifest";
    std::map<std::string, Line> shipped;
    for (const char* dir : {"gfx", "sfx"})
        for (const auto& entry : fs::recursive_directory_iterator(assets + "/" + dir))
            if (entry.is_regular_file())
                shipped[fs::relative(entry.path(), assets).string()] = {std::to_string(entry.file_size()),
                                                                        sha256sum(entry.path().string())};
    for (const auto& [path, line] : shipped) {
        SCOPED_TRACE(path + " (run scripts/asset_manifest after changing assets)");
        auto found = listed.find(path);
        ASSERT_NE(found, listed.end()) << "not in the manifest";
        EXPECT_EQ(found->second.size, line.size);
        EXPECT_EQ(found->second.sha256, line.sha256);
    }
    for (const auto& [path, line] : listed) EXPECT_TRUE(shipped.count(path)) << path << " is listed but not shipped";
}

// The engine refuses, unread, any file above its bound: a shipped one that
// grew past it would be treated as missing.
TEST(AssetManifest, EveryShippedFileIsWithinTheSizeTheEngineReads) {
    namespace fs = std::filesystem;
    const std::string assets = sourceDir() + "/assets";
    uint64_t largest = 0;
    for (const char* dir : {"gfx", "sfx"})
        for (const auto& entry : fs::recursive_directory_iterator(assets + "/" + dir)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_LE(entry.file_size(), engine::FileUtils::kMaxAssetBytes) << entry.path();
            largest = std::max<uint64_t>(largest, entry.file_size());
        }
    EXPECT_GT(largest, 0u);
    EXPECT_LE(fs::file_size(assets + "/manifest.txt"), engine::FileUtils::kMaxAssetBytes);
}

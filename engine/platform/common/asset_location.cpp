/*
 * Finds a game's asset folder by working outward from the path of a binary. That path can come
 * from programPath or libraryPath; findAssetRoot takes the first of two derived candidates that is
 * a folder on disk. An unknown path travels as an empty string and ends as an error message.
 */
#include "asset_location.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> assetRootCandidates(const std::string& binary, const std::string& name) {
    // Links in the binary's own path are resolved first: a program started
    // through a link still finds the files beside the real one.
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(binary, ec);
    if (ec) file = binary;
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path games = folder.parent_path(), lib = games.parent_path();
    // All three folder names must match before the library layout is assumed: with the name
    // "chess", /opt/lib/games/chess/libchess.so gives the prefix /opt, while the program
    // /opt/games/chess fails the match and gets /opt as the parent of its own folder.
    const bool privateLibrary = folder.filename() == name && games.filename() == "games" && lib.filename() == "lib";
    const std::filesystem::path prefix = privateLibrary ? lib.parent_path() : folder.parent_path();
    return {(prefix / "share" / "games" / name).string(), (folder / "assets").string()};
}

std::string findAssetRoot(const std::string& binary, const std::string& name, std::string& error) {
    if (binary.empty()) {
        error = "no game files: the program cannot tell where it is installed";
        return "";
    }
    const std::vector<std::string> candidates = assetRootCandidates(binary, name);
    for (const std::string& folder : candidates)
        if (isFolder(folder)) return folder;
    error = "no game files: looked in";
    for (size_t i = 0; i < candidates.size(); ++i) error += (i ? " and \"" : " \"") + candidates[i] + "\"";
    return "";
}

std::string programPath() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return std::string(path, static_cast<size_t>(n));
}

std::string libraryPath(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname) return "";
    // A library's name may be relative to where the process started.
    char resolved[PATH_MAX];
    return ::realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
}

}  // namespace engine

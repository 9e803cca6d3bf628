#include "asset_location.h"

#include <dlfcn.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/asset_manifest.h"

namespace engine {

namespace {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// A group only the player is in: Debian's per-user group, which a umask of
// 002 leaves writable.
bool playersOwnGroup(gid_t gid) {
    if (gid != ::getegid()) return false;
    const group* g = ::getgrgid(gid);
    const passwd* me = ::getpwuid(::geteuid());
    if (!g || !me) return false;
    for (char** member = g->gr_mem; *member; ++member)
        if (std::string(*member) != me->pw_name) return false;
    return true;
}

// Why someone other than root and the player could change what `real` (no
// links in it) holds: it or a folder above it is theirs or writable by them.
std::string unsafeBecause(const std::filesystem::path& real) {
    const uid_t me = ::geteuid();
    for (std::filesystem::path p = real;; p = p.parent_path()) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return "cannot look at " + inQuotes(p.string());
        if (st.st_uid != 0 && st.st_uid != me) return inQuotes(p.string()) + " belongs to another user";
        if (st.st_mode & S_IWOTH) return inQuotes(p.string()) + " is writable by others";
        if ((st.st_mode & S_IWGRP) && !playersOwnGroup(st.st_gid))
            return inQuotes(p.string()) + " is writable by its group";
        if (p == p.parent_path()) return "";
    }
}

// Why `real` does not hold the game's files: no readable manifest, an empty
// one, or a file it lists missing.
std::string notTheGamesFiles(const std::filesystem::path& real) {
    std::ifstream in(real / "manifest.txt", std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in) return "no readable manifest.txt";
    const auto entries = parseManifest(text.str());
    if (entries.empty()) return "manifest.txt lists no file";
    size_t missing = 0;
    std::string first;
    for (const auto& [file, entry] : entries) {
        struct stat st {};
        if (::stat((real / file).c_str(), &st) == 0 && S_ISREG(st.st_mode)) continue;
        if (missing++ == 0) first = file;
    }
    if (missing == 0) return "";
    return "lacks " + inQuotes(first) +
           (missing > 1 ? " and " + std::to_string(missing - 1) + " more of the files manifest.txt lists" : "");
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
    const bool privateLibrary = folder.filename() == name && games.filename() == "games" && lib.filename() == "lib";
    const std::filesystem::path prefix = privateLibrary ? lib.parent_path() : folder.parent_path();
    // The files beside the binary first: a copy of the program with its files
    // is what it says it is, wherever it was put.
    return {(folder / "assets").string(), (prefix / "share" / "games" / name).string()};
}

std::string assetRootProblem(const std::string& folder, std::string& real) {
    real.clear();
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) return "missing";
    struct stat st {};
    if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return "not a folder";
    std::string problem = unsafeBecause(resolved);
    if (problem.empty()) problem = notTheGamesFiles(resolved);
    if (problem.empty()) real = resolved;
    return problem;
}

std::string findAssetRoot(const std::string& binary, const std::string& name, std::string& error) {
    if (binary.empty()) {
        error = "no game files: the program cannot tell where it is installed";
        return "";
    }
    const std::vector<std::string> candidates = assetRootCandidates(binary, name);
    std::string looked;
    for (const std::string& folder : candidates) {
        std::string real;
        const std::string problem = assetRootProblem(folder, real);
        if (problem.empty()) return real;
        looked += (looked.empty() ? " " : " and ") + inQuotes(folder) + " (" + problem + ")";
    }
    error = "no game files: looked in" + looked;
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

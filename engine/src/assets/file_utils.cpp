#include "engine/file_utils.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/log.h"

namespace engine {

namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// Outlives the instance: every lookup made later starts from the program's assets.
std::string& assetRootSlot() {
    static std::string root;
    return root;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty() || dir == ".") return dir.empty() ? file : "./" + file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Set while probing, so isFileExist stays silent.
bool quietLookup = false;

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<FileUtils>();
    return slot.get();
}

void FileUtils::destroyInstance() { instanceSlot().reset(); }

void FileUtils::setAssetRoot(const std::string& root) {
    assetRootSlot() = root;
    if (auto& instance = instanceSlot()) instance->setDefaultResourceRoots(defaultRoots());
}

std::vector<std::string> FileUtils::defaultRoots() {
    if (assetRootSlot().empty()) return {"."};
    return {assetRootSlot(), "."};
}

FileUtils::FileUtils() : roots_(defaultRoots()) {}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    for (const auto& d : searchPaths_)
        if (d == dir) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), dir);
    else
        searchPaths_.push_back(dir);
    aliasesLoaded_ = false;
    reportedMissing_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_ = dirs;
    aliasesLoaded_ = false;
    reportedMissing_.clear();
}

void FileUtils::setDefaultResourceRoots(const std::vector<std::string>& roots) {
    roots_ = roots;
    aliasesLoaded_ = false;
    reportedMissing_.clear();
}

void FileUtils::loadAliases() {
    aliasesLoaded_ = true;
    aliases_.clear();
    for (const auto& root : roots_) {
        for (const auto& dir : searchPaths_) {
            std::ifstream in(joinPath(joinPath(root, dir), "aliases.txt"));
            if (!in) continue;
            std::string line;
            while (std::getline(in, line)) {
                size_t hash = line.find('#');
                if (hash != std::string::npos) line.resize(hash);
                size_t eq = line.find('=');
                if (eq == std::string::npos) continue;
                std::string name = trim(line.substr(0, eq)), target = trim(line.substr(eq + 1));
                if (name.empty() || target.empty()) continue;
                bool known = false;
                for (const auto& a : aliases_) known = known || a.first == name;
                // The first table found wins, like the first file found.
                if (!known) aliases_.emplace_back(name, target);
            }
        }
    }
}

std::string FileUtils::fullPathForFilename(const std::string& file) {
    if (file.empty()) return "";
    if (file.front() == '/') {
        if (isRegularFile(file)) return file;
    } else {
        if (!aliasesLoaded_) loadAliases();
        std::vector<std::string> names{file};
        for (const auto& a : aliases_)
            if (a.first == file) names.push_back(a.second);
        // The real file wins over its alias, so an asset can replace a stand-in.
        for (const auto& name : names) {
            for (const auto& root : roots_) {
                std::string p = joinPath(root, name);
                if (isRegularFile(p)) return p;
                for (const auto& dir : searchPaths_) {
                    p = joinPath(joinPath(root, dir), name);
                    if (isRegularFile(p)) return p;
                }
            }
        }
    }
    if (quietLookup) return "";
    for (const auto& r : reportedMissing_)
        if (r == file) return "";
    reportedMissing_.push_back(file);
    ENGINE_LOGE("files", "file \"%s\" not found in the resource folders", file.c_str());
    return "";
}

bool FileUtils::isFileExist(const std::string& file) {
    quietLookup = true;
    bool found = !fullPathForFilename(file).empty();
    quietLookup = false;
    return found;
}

bool FileUtils::getContents(const std::string& file, std::string& out) {
    std::string path = fullPathForFilename(file);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace engine

#include "engine/file_utils.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "assets/asset_manifest.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kTag = "files";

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

// Whole file; nothing when it cannot be read.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

using Manifest = std::map<std::string, ManifestEntry>;

}  // namespace

// What each name led to, kept until the roots or search paths change, with
// the alias tables and manifests of the roots.
struct FileUtils::Lookups {
    enum class State { Missing, Trusted, Unchecked, Good, Bad };
    struct Found {
        State state = State::Missing;
        std::string path;                    // "" when missing
        std::string realName;                // the file looked for once aliases are applied
        std::optional<ManifestEntry> entry;  // set when a manifest lists the file
        std::string problem;                 // why it is treated as missing
        bool reported = false;
    };

    std::mutex mutex;
    bool loaded = false;
    std::vector<std::pair<std::string, std::string>> aliases;
    std::vector<std::optional<Manifest>> manifests;  // per root, in the same order
    std::unordered_map<std::string, Found> found;

    void forget() {
        loaded = false;
        aliases.clear();
        manifests.clear();
        found.clear();
    }

    void load(const std::vector<std::string>& roots, const std::vector<std::string>& dirs) {
        loaded = true;
        aliases.clear();
        manifests.clear();
        for (const auto& root : roots) {
            auto text = readWhole(joinPath(root, "manifest.txt"));
            manifests.push_back(text ? std::optional<Manifest>(parseManifest(*text)) : std::nullopt);
            for (const auto& dir : dirs) {
                std::ifstream in(joinPath(joinPath(root, dir), "aliases.txt"));
                std::string line;
                while (in && std::getline(in, line)) {
                    size_t hash = line.find('#');
                    if (hash != std::string::npos) line.resize(hash);
                    size_t eq = line.find('=');
                    if (eq == std::string::npos) continue;
                    std::string name = trim(line.substr(0, eq)), target = trim(line.substr(eq + 1));
                    if (name.empty() || target.empty()) continue;
                    bool known = false;
                    for (const auto& a : aliases) known = known || a.first == name;
                    // The first table found wins, like the first file found.
                    if (!known) aliases.emplace_back(name, target);
                }
            }
        }
    }

    // Notes whether a manifest covers `path`, found under root `index` as `relative`.
    void cover(Found& f, size_t index, const std::string& relative) {
        if (index >= manifests.size() || !manifests[index]) {
            f.state = State::Trusted;
            return;
        }
        auto entry = manifests[index]->find(relative);
        if (entry == manifests[index]->end()) {
            f.state = State::Bad;
            f.problem = "is not in the asset manifest; treated as missing";
            return;
        }
        f.entry = entry->second;
        f.state = State::Unchecked;
    }

    Found& find(const std::string& file, const std::vector<std::string>& roots, const std::vector<std::string>& dirs) {
        auto known = found.find(file);
        if (known != found.end()) return known->second;
        if (!loaded) load(roots, dirs);
        Found f;
        f.realName = file;
        if (file.front() == '/') {
            if (isRegularFile(file)) {
                f.path = file;
                f.state = State::Trusted;
                for (size_t i = 0; i < roots.size(); ++i) {
                    std::string prefix = joinPath(roots[i], "");
                    if (!prefix.empty() && file.compare(0, prefix.size(), prefix) == 0) {
                        cover(f, i, file.substr(prefix.size()));
                        break;
                    }
                }
            }
        } else {
            std::vector<std::string> names{file};
            for (const auto& a : aliases)
                if (a.first == file) names.push_back(a.second);
            // Reported by the file it stands for.
            f.realName = names.back();
            // The real file wins over its alias, so an asset can replace a stand-in.
            for (size_t n = 0; n < names.size() && f.path.empty(); ++n) {
                for (size_t i = 0; i < roots.size() && f.path.empty(); ++i) {
                    for (size_t d = 0; d <= dirs.size(); ++d) {
                        std::string relative = d == 0 ? names[n] : joinPath(dirs[d - 1], names[n]);
                        std::string p = joinPath(roots[i], relative);
                        if (!isRegularFile(p)) continue;
                        f.path = p;
                        f.realName = names[n];
                        cover(f, i, relative);
                        break;
                    }
                }
            }
        }
        if (f.path.empty()) f.problem = "not found in the resource folders";
        return found.emplace(file, std::move(f)).first->second;
    }

    // Checks `bytes` (or the file itself) against the manifest's line.
    static void check(Found& f, const std::optional<std::string>& bytes) {
        if (!f.entry) return;
        if (!bytes) {
            f.state = State::Bad;
            f.problem = "cannot be read";
            return;
        }
        std::string mismatch = manifestMismatch(*bytes, *f.entry);
        f.state = mismatch.empty() ? State::Good : State::Bad;
        if (!mismatch.empty()) f.problem = "does not match the asset manifest (" + mismatch + "); treated as missing";
    }

    static bool usable(const Found& f) { return f.state == State::Trusted || f.state == State::Good; }

    // One line per name, naming the real file and the name asked for.
    static void report(Found& f, const std::string& asked) {
        if (f.reported) return;
        f.reported = true;
        const std::string& shown = f.path.empty() ? f.realName : f.path;
        if (shown == asked)
            ENGINE_LOGE(kTag, "file \"%s\" %s", shown.c_str(), f.problem.c_str());
        else
            ENGINE_LOGE(kTag, "file \"%s\" (for \"%s\") %s", shown.c_str(), asked.c_str(), f.problem.c_str());
    }
};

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

FileUtils::FileUtils() : roots_(defaultRoots()), lookups_(std::make_unique<Lookups>()) {}

FileUtils::~FileUtils() = default;

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    for (const auto& d : searchPaths_)
        if (d == dir) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), dir);
    else
        searchPaths_.push_back(dir);
    // A file missing so far may turn up under the new path.
    lookups_->forget();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    searchPaths_ = dirs;
    lookups_->forget();
}

void FileUtils::setDefaultResourceRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    roots_ = roots;
    lookups_->forget();
}

std::string FileUtils::fullPathForFilename(const std::string& file) {
    if (file.empty()) return "";
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    Lookups::Found& f = lookups_->find(file, roots_, searchPaths_);
    if (f.state == Lookups::State::Unchecked) Lookups::check(f, readWhole(f.path));
    if (Lookups::usable(f)) return f.path;
    Lookups::report(f, file);
    return "";
}

bool FileUtils::isFileExist(const std::string& file) {
    if (file.empty()) return false;
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    Lookups::Found& f = lookups_->find(file, roots_, searchPaths_);
    if (f.state == Lookups::State::Unchecked) Lookups::check(f, readWhole(f.path));
    return Lookups::usable(f);
}

bool FileUtils::getContents(const std::string& file, std::string& out) {
    if (file.empty()) return false;
    std::unique_lock<std::mutex> lock(lookups_->mutex);
    Lookups::Found* f = &lookups_->find(file, roots_, searchPaths_);
    if (f->state == Lookups::State::Missing || f->state == Lookups::State::Bad) {
        Lookups::report(*f, file);
        return false;
    }
    // Read (and checked) outside the lock: another thread may be decoding meanwhile.
    Lookups::Found copy = *f;
    lock.unlock();
    std::optional<std::string> bytes = readWhole(copy.path);
    Lookups::check(copy, bytes);
    lock.lock();
    f = &lookups_->find(file, roots_, searchPaths_);
    if (f->path == copy.path && f->entry) {
        f->state = copy.state;
        f->problem = copy.problem;
    }
    if (!bytes || !Lookups::usable(copy)) {
        if (copy.entry) Lookups::report(*f, file);
        return false;
    }
    out = std::move(*bytes);
    return true;
}

}  // namespace engine

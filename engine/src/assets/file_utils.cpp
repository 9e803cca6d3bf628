#include "engine/file_utils.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "assets/asset_aliases.h"
#include "assets/asset_manifest.h"
#include "assets/regular_file.h"
#include "engine/file_arrival.h"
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

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// Why a file of `size` bytes is refused before it is read ("" when it is not).
std::string sizeProblem(uint64_t size, const std::optional<ManifestEntry>& entry) {
    const std::string mismatch = entry ? manifestSizeMismatch(size, *entry) : "";
    if (!mismatch.empty()) return "does not match the asset manifest (" + mismatch + ")";
    if (size > FileUtils::kMaxAssetBytes)
        return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(FileUtils::kMaxAssetBytes) +
               " an asset may have";
    return "";
}

// The whole file at `path`, read once: its size is checked against the bound
// and `entry` before any byte is read, its bytes against `entry`'s hash
// after. "" and the bytes, or why not.
std::string readChecked(const std::string& path, const std::optional<ManifestEntry>& entry, std::string& out) {
    RegularFile file;
    std::string problem = file.open(path);
    if (problem.empty()) problem = sizeProblem(file.size(), entry);
    std::string bytes;
    if (problem.empty()) problem = file.readAll(bytes);
    if (problem.empty() && entry) {
        const std::string mismatch = manifestMismatch(bytes, *entry);
        if (!mismatch.empty()) problem = "does not match the asset manifest (" + mismatch + ")";
    }
    if (problem.empty()) out = std::move(bytes);
    return problem;
}

using Manifest = std::map<std::string, ManifestEntry>;

}  // namespace

// What each name led to, kept until the roots or search paths change, with
// the alias tables and manifests of the roots.
struct FileUtils::Lookups {
    enum class State {
        Missing,  // no entry by that name
        Bad,      // refused; `problem` says why
        Trusted,  // no manifest covers it; within the size bound
        Listed,   // listed with the size found; its bytes not checked yet
        Good,     // listed, and its bytes were found as listed
        Coming,   // not there yet, but on its way (FileArrival): neither found nor missing
    };
    struct Found {
        State state = State::Missing;
        std::string path;                    // "" when missing
        std::string realName;                // the file looked for once aliases are applied
        std::optional<ManifestEntry> entry;  // set when a manifest lists the file
        std::string problem;                 // why it is refused
        bool reported = false;
    };

    std::mutex mutex;
    bool loaded = false;
    bool manifestsLoaded = false;
    AliasTable aliases;
    std::vector<std::optional<Manifest>> manifests;  // per root, in the same order
    std::unordered_map<std::string, Found> found;
    std::set<std::string> warnedRoots;  // kept when the lookups are forgotten: one warning each

    // A new search path changes what names lead to and the aliases, not the
    // roots' manifests: those are read again only for new roots.
    void forget(bool rootsChanged) {
        loaded = false;
        aliases.clear();
        found.clear();
        if (!rootsChanged) return;
        manifestsLoaded = false;
        manifests.clear();
    }

    void loadManifests(const std::vector<std::string>& roots) {
        manifestsLoaded = true;
        manifests.clear();
        for (const auto& root : roots) {
            std::string text;
            const std::string problem = readChecked(joinPath(root, "manifest.txt"), std::nullopt, text);
            manifests.push_back(problem.empty() ? std::optional<Manifest>(parseManifest(text)) : std::nullopt);
            // Other roots (a tool's generated files) need none; the program's assets should have one.
            if (!problem.empty() && root == assetRootSlot() && warnedRoots.insert(root).second)
                ENGINE_LOGW(kTag, "\"%s\" %s: asset files are not checked against a manifest",
                            joinPath(root, "manifest.txt").c_str(), problem.c_str());
        }
    }

    void load(const std::vector<std::string>& roots, const std::vector<std::string>& dirs) {
        loaded = true;
        if (!manifestsLoaded) loadManifests(roots);
        aliases.clear();
        for (const auto& root : roots) {
            for (const auto& dir : dirs) {
                std::string table;
                if (readChecked(joinPath(joinPath(root, dir), "aliases.txt"), std::nullopt, table).empty())
                    addAliases(table, aliases);
            }
        }
    }

    // Judges the regular file `f` of `size` bytes, found under root `index` as `relative`.
    void cover(Found& f, size_t index, const std::string& relative, uint64_t size) {
        const bool underManifest = index < manifests.size() && manifests[index];
        if (underManifest) {
            auto entry = manifests[index]->find(relative);
            if (entry == manifests[index]->end()) {
                f.state = State::Bad;
                f.problem = "is not in the asset manifest";
                return;
            }
            f.entry = entry->second;
        }
        f.problem = sizeProblem(size, f.entry);
        if (!f.problem.empty())
            f.state = State::Bad;
        else
            f.state = underManifest ? State::Listed : State::Trusted;
    }

    // Notes the entry at `path` in `f`; false when nothing is there.
    bool take(Found& f, const std::string& path, size_t rootIndex, const std::string& relative) {
        // Until it is there, whatever the folder holds in its place does not count.
        if (FileArrival::getInstance()->isComing(path)) {
            f.path = path;
            f.state = State::Coming;
            return true;
        }
        const PathEntry at = lookAt(path);
        if (!at.exists) return false;
        f.path = path;
        if (!at.regular) {
            f.state = State::Bad;
            f.problem = "is not a regular file";
        } else {
            cover(f, rootIndex, relative, at.size);
        }
        return true;
    }

    Found& find(const std::string& file, const std::vector<std::string>& roots, const std::vector<std::string>& dirs) {
        auto known = found.find(file);
        if (known != found.end()) {
            // A file on its way is looked for again until it is there.
            if (known->second.state != State::Coming) return known->second;
            found.erase(known);
        }
        if (!loaded) load(roots, dirs);
        Found f;
        f.realName = file;
        if (file.front() == '/') {
            // Under a root, its manifest applies; elsewhere only the bound.
            size_t root = roots.size();
            std::string relative;
            for (size_t i = 0; i < roots.size() && root == roots.size(); ++i) {
                std::string prefix = joinPath(roots[i], "");
                if (!prefix.empty() && file.compare(0, prefix.size(), prefix) == 0) {
                    root = i;
                    relative = file.substr(prefix.size());
                }
            }
            take(f, file, root, relative);
        } else {
            std::vector<std::string> names{file};
            for (const auto& a : aliases)
                if (a.first == file) names.push_back(a.second);
            // Reported by the file it stands for.
            f.realName = names.back();
            // The real file wins over its alias, so an asset can replace a stand-in.
            bool taken = false;
            for (size_t n = 0; n < names.size() && !taken; ++n) {
                for (size_t i = 0; i < roots.size() && !taken; ++i) {
                    for (size_t d = 0; d <= dirs.size() && !taken; ++d) {
                        std::string relative = d == 0 ? names[n] : joinPath(dirs[d - 1], names[n]);
                        taken = take(f, joinPath(roots[i], relative), i, relative);
                        if (taken) f.realName = names[n];
                    }
                }
            }
        }
        if (f.path.empty()) f.problem = "not found in the resource folders";
        return found.emplace(file, std::move(f)).first->second;
    }

    static bool located(const Found& f) {
        return f.state == State::Trusted || f.state == State::Listed || f.state == State::Good;
    }
    static bool usable(const Found& f) { return f.state == State::Trusted || f.state == State::Good; }

    // Reads `f` and notes what the read showed; "" and the bytes, or why not.
    static std::string read(Found& f, std::string& out) {
        std::string problem = readChecked(f.path, f.entry, out);
        if (!problem.empty()) {
            f.state = State::Bad;
            f.problem = problem;
        } else if (f.entry) {
            f.state = State::Good;
        }
        return problem;
    }

    // A listed file whose path is handed out is checked first.
    static void verify(Found& f) {
        std::string ignored;
        if (f.state == State::Listed) read(f, ignored);
    }

    // One line per name, naming the real file and the name asked for.
    static void report(Found& f, const std::string& asked) {
        if (f.reported || f.state == State::Coming) return;
        f.reported = true;
        const std::string& shown = f.path.empty() ? f.realName : f.path;
        const char* missing = f.path.empty() ? "" : "; treated as missing";
        if (shown == asked)
            ENGINE_LOGE(kTag, "file \"%s\" %s%s", shown.c_str(), f.problem.c_str(), missing);
        else
            ENGINE_LOGE(kTag, "file \"%s\" (for \"%s\") %s%s", shown.c_str(), asked.c_str(), f.problem.c_str(),
                        missing);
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
    if (assetRootSlot().empty()) return {};
    return {assetRootSlot()};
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
    lookups_->forget(false);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    searchPaths_ = dirs;
    lookups_->forget(false);
}

void FileUtils::setDefaultResourceRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    roots_ = roots;
    lookups_->forget(true);
}

std::string FileUtils::fullPathForFilename(const std::string& file) {
    if (file.empty()) return "";
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    Lookups::Found& f = lookups_->find(file, roots_, searchPaths_);
    Lookups::verify(f);
    if (Lookups::usable(f)) return f.path;
    Lookups::report(f, file);
    return "";
}

std::string FileUtils::locate(const std::string& file) {
    if (file.empty()) return "";
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    const Lookups::Found& f = lookups_->find(file, roots_, searchPaths_);
    return Lookups::located(f) ? f.path : "";
}

bool FileUtils::isFileExist(const std::string& file) {
    if (file.empty()) return false;
    std::lock_guard<std::mutex> lock(lookups_->mutex);
    Lookups::Found& f = lookups_->find(file, roots_, searchPaths_);
    Lookups::verify(f);
    return Lookups::usable(f);
}

bool FileUtils::getContents(const std::string& file, std::string& out, std::string* fullPath) {
    if (file.empty()) return false;
    std::unique_lock<std::mutex> lock(lookups_->mutex);
    Lookups::Found* f = &lookups_->find(file, roots_, searchPaths_);
    if (!Lookups::located(*f)) {
        Lookups::report(*f, file);
        return false;
    }
    // Read (and checked) outside the lock: another thread may be decoding meanwhile.
    Lookups::Found copy = *f;
    lock.unlock();
    std::string bytes;
    const bool ok = Lookups::read(copy, bytes).empty();
    lock.lock();
    f = &lookups_->find(file, roots_, searchPaths_);
    const bool same = f->path == copy.path;  // the paths may have changed meanwhile
    if (same) {
        f->state = copy.state;
        f->problem = copy.problem;
    }
    if (!ok) {
        Lookups::report(same ? *f : copy, file);
        return false;
    }
    out = std::move(bytes);
    if (fullPath) *fullPath = copy.path;
    return true;
}

}  // namespace engine

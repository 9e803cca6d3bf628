// File lookup. A bare file name is searched in every resource root (the
// program's asset folder, as the shell sets it; never the working
// directory), first in the root itself, then in each search directory
// appended by the game ("gfx", "sfx"). The first entry found by that name
// decides. An alias table ("aliases.txt" in any search directory: lines
// "name = other-name", # for comments) maps a name to another file, used for
// fonts shipped under other names.
//
// A resource root may hold "manifest.txt", the size and SHA-256 of every
// file shipped under it; the asset folder is expected to (one warning line
// when it does not). A file is refused before it is read when it is not a
// regular file, when its size is not the manifest's, or when it is larger
// than kMaxAssetBytes; under a manifest, one that is not listed or whose
// bytes do not hash as listed is refused too. A refused file is reported
// once, naming the real file and the name asked for, and treated as missing.
// A file still on its way (engine/file_arrival.h) is neither found nor
// reported, and is looked for again until it is there.
//
// A name is looked up once and remembered until the roots or search paths
// change. The lookup may be used from more than one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    /// No file above this is read (bytes): 16 MiB, some twenty times the
    /// largest shipped asset (the 0.75 MB tune), so a damaged or foreign
    /// file costs a bounded read, never gigabytes.
    static constexpr uint64_t kMaxAssetBytes = 16u << 20;

    static FileUtils* getInstance();
    static void destroyInstance();

    /// Appends a search directory (relative to each root) after the existing ones.
    void addSearchPath(const std::string& dir, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& dirs);

    /// The program's asset folder: the resource root of this and every later
    /// instance; "" for none.
    static void setAssetRoot(const std::string& root);
    /// The asset folder when set; otherwise no root at all.
    static std::vector<std::string> defaultRoots();

    /// Resource roots; by default defaultRoots().
    void setDefaultResourceRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getDefaultResourceRoots() const { return roots_; }

    /// The full path of `file`, or "" when not found or refused (logged once
    /// per name). For code that opens the file itself: a listed file is read
    /// once here to check its hash. Code that wants the bytes calls
    /// getContents, which reads the file once.
    std::string fullPathForFilename(const std::string& file);
    /// Where `file` would be read from, judged by its directory entry alone
    /// (kind and size): "" when not found or refused. Reads nothing and never
    /// logs; for caches that keep files by full path.
    std::string locate(const std::string& file);
    /// Whether `file` would be found (and matches the manifest); never logs.
    bool isFileExist(const std::string& file);
    /// Whole file contents, read once; false when missing, unreadable or
    /// refused (logged once per name). The bytes returned are the bytes that
    /// were checked. `fullPath`, when given, receives the file's path.
    bool getContents(const std::string& file, std::string& out, std::string* fullPath = nullptr);

    /// The player's data directory (the settings store lives there).
    void setWritablePath(const std::string& dir) { writablePath_ = dir; }
    const std::string& getWritablePath() const { return writablePath_; }

    FileUtils();
    ~FileUtils();

private:
    struct Lookups;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::unique_ptr<Lookups> lookups_;
};

}  // namespace engine

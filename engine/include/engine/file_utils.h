// File lookup. A bare file name is searched in every default location
// (resource roots: the program's asset folder and the working directory), first in the
// root itself, then in each search directory appended by the game ("gfx",
// "sfx"). An alias table ("aliases.txt" in any search directory: lines
// "name = other-name", # for comments) maps a name to another file, used
// for fonts shipped under other names.
//
// A resource root may hold "manifest.txt", the size and SHA-256 of every file
// shipped under it. Then a file found there is checked when it is first
// used: one that does not match (or is not listed) is reported once, naming
// the real file, and treated as missing.
//
// A name is looked up once and remembered until the roots or search paths
// change. The lookup may be used from more than one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// Appends a search directory (relative to each root) after the existing ones.
    void addSearchPath(const std::string& dir, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& dirs);

    /// The program's asset folder: the first resource root of this and every later instance.
    static void setAssetRoot(const std::string& root);
    /// The asset folder (when set) and ".".
    static std::vector<std::string> defaultRoots();

    /// Resource roots; by default defaultRoots().
    void setDefaultResourceRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getDefaultResourceRoots() const { return roots_; }

    /// The full path of `file`, or "" when not found or not as the manifest
    /// says (logged once per name).
    std::string fullPathForFilename(const std::string& file);
    /// Whether `file` would be found (and matches the manifest); never logs.
    bool isFileExist(const std::string& file);
    /// Whole file contents; false when missing, unreadable or not as the
    /// manifest says. The bytes returned are the bytes that were checked.
    bool getContents(const std::string& file, std::string& out);

    /// The player's data directory (the settings store lives there).
    void setWritablePath(const std::string& dir) { writablePath_ = dir; }
    const std::string& getWritablePath() const { return writablePath_; }

    FileUtils();
    ~FileUtils();

private:
    struct Lookups;
    void forgetLookups();
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::unique_ptr<Lookups> lookups_;
};

}  // namespace engine

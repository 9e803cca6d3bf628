// File lookup. A bare file name is searched in every default location
// (resource roots: the program's asset folder and the working directory), first in the
// root itself, then in each search directory appended by the game ("gfx",
// "sfx"). An alias table ("aliases.txt" in any search directory: lines
// "name = other-name", # for comments) maps a name to another file, used
// for fonts shipped under other names.
#pragma once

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

    /// The full path of `file`, or "" when not found (logged once per name).
    std::string fullPathForFilename(const std::string& file);
    bool isFileExist(const std::string& file);
    /// Whole file contents; false when missing or unreadable.
    bool getContents(const std::string& file, std::string& out);

    /// The player's data directory (the settings store lives there).
    void setWritablePath(const std::string& dir) { writablePath_ = dir; }
    const std::string& getWritablePath() const { return writablePath_; }

    FileUtils();

private:
    void loadAliases();
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool aliasesLoaded_ = false;
    std::vector<std::pair<std::string, std::string>> aliases_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace engine

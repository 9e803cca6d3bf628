// Where the player's data lives, and one running game per data directory:
// two copies writing one store would each save their own progress over the
// other's.
//
// The default is $XDG_DATA_HOME/<folder> (an absolute XDG_DATA_HOME only, as
// the XDG base directory rules say), else <home>/.local/share/<folder>, the
// home being an absolute $HOME, else the account's home in the password
// database if that is absolute; with neither there is no default.
// Folders made for it are private (0700). The lock is an exclusive flock on
// the open directory itself, so deleting files inside it never lets it go,
// and it holds on a read-only directory as well. It goes when its holder
// exits or dies.
#pragma once

#include <string>

namespace engine {

/// The default data directory for `folder`; "" when no absolute home folder is known.
std::string defaultDataDir(const std::string& folder);
/// The same from the values it reads: $XDG_DATA_HOME, $HOME and the
/// account's home (each may be null).
std::string dataDirFrom(const std::string& folder, const char* xdgDataHome, const char* home, const char* accountHome);

/// Makes `dir` and its missing parents (0700); false with the real cause in `error`.
bool makeDataDir(const std::string& dir, std::string& error);

class DataDirLock {
public:
    enum class Result { Held, InUse, Failed };

    /// Makes `dir` if missing and locks it; see result().
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    Result result() const { return result_; }
    bool held() const { return result_ == Result::Held; }
    /// Why the lock is not held ("" when it is).
    const std::string& error() const { return error_; }
    /// What a shell exits with when it is not held: 3 for another copy, 1 for anything else.
    int exitStatus() const;

private:
    int fd_ = -1;
    Result result_ = Result::Failed;
    std::string error_;
};

}  // namespace engine

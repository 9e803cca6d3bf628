/*
 * Works out where a game's data goes, creates that folder and holds an exclusive lock on it while
 * a DataDirLock lives. The path rules take the environment's values as arguments, and a thin
 * wrapper reads the real ones. The lock's constructor makes the directory, opens it and then locks
 * it, in that order; a step that fails leaves its reason in `error_` and no descriptor kept.
 */
#include "data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

bool absolute(const char* path) { return path && *path == '/'; }

}  // namespace

std::string dataDirFrom(const std::string& folder, const char* xdgDataHome, const char* home, const char* accountHome) {
    if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/" + folder;
    // A relative HOME would put the store under whatever folder the game was
    // started from; no HOME or a relative one (a service, a bare or a broken
    // environment) falls back to the account's own entry.
    const char* base = absolute(home) ? home : absolute(accountHome) ? accountHome : nullptr;
    return base ? std::string(base) + "/.local/share/" + folder : "";
}

std::string defaultDataDir(const std::string& folder) {
    const char* home = std::getenv("HOME");
    // The account entry is looked up only when HOME cannot be used, so `entry` is null in the
    // usual case.
    const passwd* entry = absolute(home) ? nullptr : ::getpwuid(::getuid());
    return dataDirFrom(folder, std::getenv("XDG_DATA_HOME"), home, entry ? entry->pw_dir : nullptr);
}

bool makeDataDir(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error =
            "no data directory: neither HOME nor the account's entry names an absolute home folder (pass "
            "--data-dir)";
        return false;
    }
    // Each missing folder on the way, so a failure names the real cause.
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        // The search starts past the leading slash, so "/a/b" gives "/a" and then, with `end` at
        // npos, the whole "/a/b".
        const std::string part = dir.substr(0, end);
        // EEXIST also covers a plain file of that name, which the stat below tells from a folder.
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the data directory " + quoted(dir) + ": " + std::strerror(errno);
            return false;
        }
        struct stat st {};
        if (!part.empty() && ::stat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            error = "cannot use the data directory " + quoted(dir) + ": " + quoted(part) + " is not a folder";
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

DataDirLock::DataDirLock(const std::string& dir) {
    if (!makeDataDir(dir, error_)) return;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open the data directory " + quoted(dir) + ": " + std::strerror(errno);
        return;
    }
    // LOCK_NB makes a second copy fail at once with EWOULDBLOCK instead of waiting for the first
    // to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            result_ = Result::InUse;
            error_ = "the data directory " + quoted(dir) + " is in use by another copy of the game";
        } else {
            error_ = "cannot lock the data directory " + quoted(dir) + ": " + std::strerror(e);
        }
        return;
    }
    // Stored only once the lock is taken, so the destructor closes nothing after a failure;
    // `result_` starts as Failed, which the early returns rely on.
    fd_ = fd;
    result_ = Result::Held;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

int DataDirLock::exitStatus() const {
    switch (result_) {
        case Result::Held: return 0;
        case Result::InUse: return 3;
        case Result::Failed: break;
    }
    return 1;
}

}  // namespace engine

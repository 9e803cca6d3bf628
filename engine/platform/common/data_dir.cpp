/*
 * Picks the default folder for a player's data, makes it, and keeps it locked for one running
 * game. DataDirLock's constructor works in order: make the folder, open it, take an flock without
 * waiting. The result starts as Failed and changes only when the lock is taken or found held
 * elsewhere, so an early return needs to set nothing but the error. The open descriptor carries
 * the lock until the destructor closes it.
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

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // No HOME (a service, a bare environment): the account's own entry.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string defaultDataDir(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + folder;
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/.local/share/" + folder;
}

bool makeDataDir(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory: no home folder is known (pass --data-dir)";
        return false;
    }
    // Each missing folder on the way, so a failure names the real cause.
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        // For "/a/b" the parts are "/a" and then "/a/b"; the search starts at index 1, so the
        // leading slash never yields an empty part.
        const std::string part = dir.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the data directory " + quoted(dir) + ": " + std::strerror(errno);
            return false;
        }
        // mkdir reports EEXIST for a plain file as well, so what stands there is checked before
        // going deeper.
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
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which could hold
    // the lock after this process let it go.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open the data directory " + quoted(dir) + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so it is saved first.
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

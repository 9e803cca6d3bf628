/*
 * Holds a data directory for one running game through an exclusive flock on a file inside it. The
 * constructor makes the directory, opens the file, checks its kind and locks it without waiting;
 * fd_ is set only after all of that succeeds, so a valid descriptor means the lock is held.
 */
#include "data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
const char* kLockFile = "game.lock";
}  // namespace

DataDirLock::DataDirLock(const std::string& dir) {
    std::error_code ec;
    // ec is not read: if the directory is still missing, the open below fails and reports it.
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/" + kLockFile;
    // O_NOFOLLOW and no O_TRUNC: a link or a foreign file there is neither followed nor emptied.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error_ = "cannot open \"" + path + "\": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = "\"" + path + "\" is not a regular file";
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        error_ = e == EWOULDBLOCK ? "the data directory \"" + dir + "\" is in use by another copy of the game"
                                  : "cannot lock \"" + path + "\": " + std::strerror(e);
        return;
    }
    fd_ = fd;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace engine

/*
 * Reads, replaces and appends to files by path, turning away links, pipes, folders and other kinds
 * that are not regular files. Reading and appending share openRegular, which checks the descriptor
 * it has opened. Replacing writes a temporary file beside the target and renames it over, so a
 * reader finds either the old content or the new. On failure a reason goes to why, which may be
 * null.
 */
#include "engine/data_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

void say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

std::string kindOf(mode_t mode) {
    // Empty means nothing odd; callers test for that.
    if (S_ISREG(mode)) return "";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// O_NOFOLLOW refuses a link; O_NONBLOCK keeps a pipe from stalling the open,
// and the fstat after it refuses anything but a regular file.
int openRegular(const std::string& path, int flags, std::string* why) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because the lstat in oddFileKind can overwrite errno.
        const int error = errno;
        const std::string kind = oddFileKind(path);
        say(why, kind.empty() ? std::strerror(error) : "it is " + kind);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        say(why, "it is " + kindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and the caller needs a non-zero code to see the
            // failure.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // A write may take only part: after 4096 of 10000 bytes the next one starts at 4096 and
        // asks for 5904.
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a/b" gives "a", "/b" gives "/", and a bare "b" gives the current folder.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string oddFileKind(const std::string& path) {
    struct stat st {};
    // A missing file counts as not odd, which lets replaceDataFile create it.
    if (::lstat(path.c_str(), &st) != 0) return "";
    return kindOf(st.st_mode);
}

bool readDataFile(const std::string& path, std::string& out, size_t maxBytes, std::string* why) {
    out.clear();
    const int fd = openRegular(path, O_RDONLY, why);
    if (fd < 0) return false;
    char buffer[4096];
    bool ok = true;
    // A longer file is cut at maxBytes and still returns true. After a read error, out keeps what
    // arrived before it.
    while (out.size() < maxBytes) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            say(why, std::strerror(errno));
            ok = false;
        }
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool replaceDataFile(const std::string& path, const std::string& bytes, std::string* why) {
    const std::string kind = oddFileKind(path);
    if (!kind.empty()) {
        say(why, "it is " + kind + ", left alone");
        return false;
    }
    // mkstemp creates its file exclusively, so it never writes through a link either.
    std::string temp = path + ".tmp-XXXXXX";
    // Fills in the X characters of temp in place. The same folder keeps the rename within one file
    // system.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        say(why, std::strerror(errno));
        return false;
    }
    int error = 0;
    // mkstemp gives owner-only permissions, so they are widened here. The sync comes before the
    // rename so that the new name does not reach the disk ahead of its content.
    if (::fchmod(fd, 0644) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        say(why, std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable once the folder is synced.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so failing to open the folder does not count as an
    // error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::FILE* openDataFileForAppend(const std::string& path, std::string* why) {
    const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "ab");
    // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed here.
    if (!file) {
        say(why, std::strerror(errno));
        ::close(fd);
    }
    return file;
}

}  // namespace engine

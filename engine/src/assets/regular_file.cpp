/*
 * Looks at paths and reads whole files through POSIX calls, turning failures into short texts that
 * carry the system's reason where a call failed. Opening takes the size from the descriptor, not
 * from the path, so a file swapped after an earlier look is judged as it was opened. Reading then
 * holds the content to that size.
 */
#include "assets/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string because(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// The count of bytes read, 0 at the end, -1 on an error (retried when interrupted).
ssize_t readSome(int fd, char* into, size_t count) {
    ssize_t n = 0;
    do n = ::read(fd, into, count);
    while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace

PathEntry lookAt(const std::string& path) {
    struct stat st {};
    // Any failure of stat, a denied folder included, counts as not existing.
    if (::stat(path.c_str(), &st) != 0) return {};
    PathEntry entry;
    entry.exists = true;
    entry.regular = S_ISREG(st.st_mode);
    if (entry.regular) entry.size = static_cast<uint64_t>(st.st_size);
    return entry;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string RegularFile::open(const std::string& path) {
    // Non-blocking: opening a pipe put here after the lookup returns at once,
    // and fstat below refuses it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return because("cannot be opened");
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return because("cannot be read");
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    size_ = static_cast<uint64_t>(st.st_size);
    return "";
}

std::string RegularFile::readAll(std::string& out) {
    if (fd_ < 0) return "is not open";
    std::string bytes(size_, '\0');
    // A read may return fewer bytes than asked, so each pass continues where the last one stopped.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = readSome(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) return because("cannot be read");
        if (n == 0) return "changed while it was read (shorter)";
        done += static_cast<size_t>(n);
    }
    char extra = 0;
    // Asking for one byte past the recorded size shows growth that the loop alone would miss.
    const ssize_t n = readSome(fd_, &extra, 1);
    if (n < 0) return because("cannot be read");
    if (n > 0) return "changed while it was read (longer)";
    out = std::move(bytes);
    return "";
}

}  // namespace engine

// Reading files the engine did not write (assets, their manifest, alias
// tables) without trusting them: only a regular file is read, its size is
// known before any byte is read so a caller can refuse it unread, and a
// pipe or device put in a file's place cannot block the frame.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// What the directory entry at a path shows, following links.
struct PathEntry {
    bool exists = false;
    bool regular = false;  // a regular file (not a folder, pipe or device)
    uint64_t size = 0;     // bytes; regular files only
};
PathEntry lookAt(const std::string& path);

/// One regular file open for reading; closed with the object.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    /// Opens `path` without blocking; "" when open, otherwise why not
    /// (missing, unreadable, not a regular file).
    std::string open(const std::string& path);
    /// Bytes, as the open file shows them.
    uint64_t size() const { return size_; }
    /// All size() bytes into `out`; "" when read whole, otherwise why not
    /// (then `out` is untouched). A file that shrank or grew meanwhile fails.
    std::string readAll(std::string& out);

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace engine

// One running game per data directory: two copies writing one store would
// each save their own progress over the other's. The lock is an exclusive
// flock on a file in the directory, let go when the holder exits or dies.
#pragma once

#include <string>

namespace engine {

class DataDirLock {
public:
    /// Takes the lock on `dir` (made if missing); check held().
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// Why the lock is not held ("" when it is).
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine

// Another process holding a settings database's exclusive lock, the way a
// backup tool or a sync client can, until release().
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace settings_test {

// The constructor forks a child that takes the lock and reports over one pipe; a second pipe keeps
// it waiting until release(). A separate process makes the conflict pass through the operating
// system's file locks.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // A copy of this write end kept here would stop the child's own read below from ever
            // meeting end-of-file.
            close(go[1]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char byte;
            // Nothing is written to this pipe: read() returns 0 once the parent closes its end or
            // dies, so the child ends either way.
            while (read(go[0], &byte, 1) > 0) {}
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        goFd_ = go[1];
        char ok = 0;
        held_ = read(ready[0], &ok, 1) == 1 && ok;
        close(ready[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // Waits for the child to exit, so the lock is gone on return. Resetting pid_ makes a second
    // call, such as the destructor's, do nothing.
    void release() {
        if (pid_ <= 0) return;
        close(goFd_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int goFd_ = -1;
    bool held_ = false;
};

}  // namespace settings_test

/*
 * For root, steps down to uid and gid 65534 and finds a folder which that user can reach; for a
 * caller who is not root, each function returns at once with true or "".
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace test_support {

bool becomeOtherUser() {
    if (geteuid() != 0) return true;
    // Groups and gid go before uid, because setuid gives up the right to change the other two.
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

bool otherUserReaches(const std::string& path) {
    if (geteuid() != 0) return true;
    // The step down cannot be undone, so a child takes it and answers through its exit status.
    const pid_t pid = fork();
    if (pid == 0) _exit(becomeOtherUser() && access(path.c_str(), R_OK | X_OK) == 0 ? 0 : 1);
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

std::string otherUserTempRoot(const std::vector<std::string>& alsoReached) {
    if (geteuid() != 0) return "";
    std::error_code ec;
    const std::string own = tempFolderRoot();
    std::filesystem::create_directories(own, ec);
    bool reached = otherUserReaches(own);
    for (const std::string& path : alsoReached) reached = reached && otherUserReaches(path);
    if (reached) return "";
    const std::string outside = "/run/nolva-sky-test-temp";
    std::filesystem::create_directories(outside, ec);
    ::chmod(outside.c_str(), 0755);
    return outside;
}

}  // namespace test_support

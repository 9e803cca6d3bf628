// A temporary folder per test for the SQLite settings store, with the
// store's warnings and errors captured, and a way to run part of a test in a
// child process (to survive a hang, or to live under limits of its own).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace settings_test {

namespace fs = std::filesystem;

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogPriority priority, const std::string& tag, const std::string& line) {
            if (priority >= engine::LogPriority::Warn) problems_.push_back(tag + ": " + line);
        });
    }
    void TearDown() override { engine::setLogSink({}); }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Files in `dir` whose name starts with `prefix`.
    static std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    test_support::TempFolder folder_;
    fs::path tmp_ = folder_.path();
    std::vector<std::string> problems_;
};

// Runs `body` in a child process; its exit status, or -1 when it was still
// running after `seconds` (then it is killed). The child ends with _exit, so
// nothing of the parent's is torn down twice.
inline int exitStatusWithin(int seconds, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace settings_test

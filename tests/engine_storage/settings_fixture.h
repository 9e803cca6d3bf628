// A fresh temp folder per test for the SQLite settings store, with the
// store's warnings and errors captured.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

namespace settings_test {

namespace fs = std::filesystem;

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sky-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        engine::setLogSink([this](engine::LogPriority priority, const std::string& tag, const std::string& line) {
            if (priority >= engine::LogPriority::Warn) problems_.push_back(tag + ": " + line);
        });
    }
    void TearDown() override {
        engine::setLogSink({});
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }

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

    fs::path tmp_;
    std::vector<std::string> problems_;
};

}  // namespace settings_test

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

namespace {

// "Suite.Case" as a file name: the '/' of parameterised names would make folders.
std::string runningTestName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Tests take permissions away from folders to see the game cope; a folder
// must be writable and searchable for its entries to go. Links are not
// followed: they may point into the tree's own files.
void makeRemovable(const fs::path& root) {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace

std::string tempFolderRoot() {
    const char* set = std::getenv("SKY_TEST_TEMP_ROOT");
    return set && *set ? set : SKY_TEST_TEMP_ROOT;
}

TempFolder::TempFolder(const std::string& label) : TempFolder(label, "") {}

TempFolder::TempFolder(const std::string& label, const std::string& under) {
    const fs::path root = under.empty() ? fs::path(tempFolderRoot()) : fs::path(under);
    std::error_code ec;
    fs::create_directories(root, ec);
    std::string pattern = (root / (runningTestName() + (label.empty() ? "" : "-" + label) + "-XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder like " << pattern << ": "
                      << (ec ? ec.message() : std::strerror(errno));
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    makeRemovable(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace test_support

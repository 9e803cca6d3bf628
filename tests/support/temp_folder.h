// A folder of one test's own, for the files a test writes: data directories,
// stores, scripts, screenshots. Made under the build tree, so it sits on the
// file system the build does (rename and flock behave there as in a
// player's data directory, which /tmp on tmpfs need not show), named after
// the running test (a folder left by a killed run says whose it is), and
// removed with everything in it when the object goes, even where the test
// took permissions away.
#pragma once

#include <string>

namespace test_support {

/// "<build>/test-temp", or $SKY_TEST_TEMP_ROOT when set (a copy of the
/// test programs run from elsewhere, as scripts/test does from a private folder).
std::string tempFolderRoot();

class TempFolder {
public:
    /// Makes "<build>/test-temp/<Suite>.<Case>[-label]-XXXXXX". A test that
    /// cannot have it fails (the path is then "").
    explicit TempFolder(const std::string& label = "");
    /// The same under `root` in place of tempFolderRoot() ("" keeps that).
    TempFolder(const std::string& label, const std::string& root);
    /// Removes the folder and all it holds.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder, absolute, without a trailing slash.
    const std::string& path() const { return path_; }
    /// `name` (a file or a folder, not made) inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace test_support

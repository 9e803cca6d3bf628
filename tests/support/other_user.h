// Part of a test run as another user: root, whom file modes do not bind,
// becomes "nobody" so that permissions hold. That user must reach the
// folders the test makes for it; a checkout in a private home (/root is
// 0700) is out of its reach, so such a test then makes them under
// otherUserTempRoot(), a folder of root's outside any private one (and
// outside /tmp, whose world-writable bit would make the game refuse a copy
// of its files there).
#pragma once

#include <string>
#include <vector>

namespace test_support {

/// In a child process: becomes "nobody" (uid and gid 65534, no groups) when
/// root; true when it did or there was no need (not root).
bool becomeOtherUser();

/// True when "nobody" can read and search `path` (and every folder above it).
bool otherUserReaches(const std::string& path);

/// The root for TempFolder of a test whose folder the other user must
/// reach, as must every one of `alsoReached`: "" (the build tree's, as for
/// any test) when root is not running the tests or the other user reaches
/// them all; else "/run/nolva-sky-test-temp", made root's and 0755.
std::string otherUserTempRoot(const std::vector<std::string>& alsoReached = {});

}  // namespace test_support

// Where a game's shipped files (its images, sounds and their manifest) are.
// They are found from the running binary's own folder, never from a path
// fixed when it was built and never from the current directory:
//
//   <prefix>/share/games/<name>               installed, in the layout of
//                                             Debian's games: the program is
//                                             <prefix>/games/<name>, a library
//                                             (the one a Java host loads)
//                                             <prefix>/lib/games/<name>/<file>,
//                                             where Debian keeps a game's
//                                             private libraries; so
//                                             /usr/games/<name> and
//                                             /usr/lib/games/<name>/<library>.so
//                                             both find /usr/share/games/<name>
//   <binary's folder>/assets                  a build tree: the build puts a
//                                             relative link there next to each
//                                             program and library (CMakeLists.txt)
//
// The binary is the program itself (/proc/self/exe) or, in a Java host, the
// game's library (dladdr). This is the one place that knows the layout.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The folders findAssetRoot tries for a binary at `binary`, in order.
std::vector<std::string> assetRootCandidates(const std::string& binary, const std::string& name);

/// The first candidate folder that exists; "" with `error` naming where it looked.
std::string findAssetRoot(const std::string& binary, const std::string& name, std::string& error);

/// The running program's own file (/proc/self/exe); "" when unknown.
std::string programPath();
/// The file of the shared library that holds `address` (dladdr); "" when unknown.
std::string libraryPath(const void* address);

}  // namespace engine

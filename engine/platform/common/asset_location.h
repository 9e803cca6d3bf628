// Where a game's shipped files (its images, sounds and their manifest) are.
// They are found from the running binary's own folder, never from a path
// fixed when it was built and never from the current directory, tried in
// this order:
//
//   <binary's folder>/assets                  a build tree, or any copy of
//                                             the program with its files
//                                             beside it: the build puts a
//                                             relative link there next to each
//                                             program and library (CMakeLists.txt)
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
//
// A candidate is taken only if it is safe and holds the game's files. Safe:
// the folder, its links resolved, and every folder above it belong to root
// or to the player and are writable by no one else (a group of the player's
// alone aside), so nobody else can have planted it, or can swap it; a
// world-writable folder such as /tmp, sticky or not, makes what lies in it
// unsafe. The game's files: a readable manifest.txt listing at least one
// file, and every file it lists present. Anything else is "no game files".
//
// The binary is the program itself (/proc/self/exe) or, in a Java host, the
// game's library (dladdr). This is the one place that knows the layout.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The folders findAssetRoot tries for a binary at `binary`, in order.
std::vector<std::string> assetRootCandidates(const std::string& binary, const std::string& name);

/// Why `folder` cannot be the game's files for this process's user, in a
/// few words ("missing", "\"/tmp\" is writable by others", "lacks
/// \"gfx/a.png\""); "" when it can. `real` gets the folder with its links resolved.
std::string assetRootProblem(const std::string& folder, std::string& real);

/// The first candidate folder that can be used, links resolved; "" with
/// `error` naming every place looked in and why each was not taken.
std::string findAssetRoot(const std::string& binary, const std::string& name, std::string& error);

/// The running program's own file (/proc/self/exe); "" when unknown.
std::string programPath();
/// The file of the shared library that holds `address` (dladdr); "" when unknown.
std::string libraryPath(const void* address);

}  // namespace engine

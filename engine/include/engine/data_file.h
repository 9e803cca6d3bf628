// Files the game keeps in its data directory beside the settings store (the
// analytics device id, the analytics log). None is ever opened through a
// link, nor opened in a way that blocks on a named pipe, so something planted
// at a file's name is left alone rather than written through. A whole file
// is replaced atomically: written to a temporary file beside it, synced, then
// renamed over it, so a crash or a full disk leaves the old file or the new
// one, never half of one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

/// What is at `path` when something is there that is not a regular file:
/// "a symbolic link", "a named pipe", "a folder", "a socket", "a device";
/// "" for a regular file or nothing at all. Links are not followed.
std::string oddFileKind(const std::string& path);

/// Reads at most `maxBytes` of the regular file at `path`. False when it is
/// missing, not a regular file (a link included) or unreadable; then `why`
/// (may be null) says which.
bool readDataFile(const std::string& path, std::string& out, size_t maxBytes, std::string* why = nullptr);

/// Replaces the file at `path` with `bytes` (mode 0644). False when it could
/// not: a full disk, a file size limit, a read-only folder, or something at
/// `path` that is not a regular file (left alone); then `why` (may be null)
/// says why, and whatever was at `path` is as it was.
bool replaceDataFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

/// Opens `path` for appending (created with mode 0644 when missing). Null
/// when it cannot, or when something at `path` is not a regular file; then
/// `why` (may be null) says why. The caller closes the file.
std::FILE* openDataFileForAppend(const std::string& path, std::string* why = nullptr);

}  // namespace engine

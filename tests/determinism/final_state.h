// The final state of a play as text a maintainer can read, and one 64-bit
// FNV-1a hash of it: every saved value ("key=value", sorted by key), then one
// line per command of the last frame's draw list (kind, texture name, blend,
// vertex positions in design units, colours). Positions are rounded to 1/64
// unit, so a last-bit difference in the C library's sin or exp between two
// toolchains does not show, while anything a player could see does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/settings.h"

namespace determinism {

/// 16 lower-case hex digits.
std::string hex(uint64_t value);

/// Texture names by device id; an id missing here is drawn as "text" (labels).
using TextureNames = std::map<engine::TextureId, std::string>;
/// The names of the images in `folder` that the texture cache holds now.
TextureNames loadedImageNames(const std::string& folder);

struct FinalState {
    /// "key=value", sorted by key.
    std::vector<std::string> values;
    /// One line per quad (sprites, labels, colour layers) and per custom draw, in drawing order.
    std::vector<std::string> commands;

    /// Hash of every value line, then every command line.
    uint64_t hash() const;
    /// The expectation file's text: the values in full, the commands as
    /// "index kind texture blend hash" (a short digest of each line).
    std::string digest() const;
};

/// The commands of the last frame in `calls` (from its last beginFrame on).
std::vector<std::string> drawListLines(const std::vector<engine::RecordingGraphicsDevice::Call>& calls,
                                       const TextureNames& names);
std::vector<std::string> valueLines(const engine::SettingsStore::Values& values);

/// The short digest line of command `index`.
std::string commandDigest(std::size_t index, const std::string& command);

}  // namespace determinism

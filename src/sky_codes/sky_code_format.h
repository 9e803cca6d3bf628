// The text of a sky code, version 1. Characters of the URL-safe base64
// alphabet (A-Z a-z 0-9 - _), six bits each, most significant bit first:
//
//   1 character    the version: 1, written "B"
//   4 characters   the counts of stars, rings, hidden stars and links
//   then a run of bits: every star (x, y); every ring's start and answer
//                  (x, y, x, y); every hidden star (x, y); every link (two ring
//                  indices of 3 bits each, in written order); zero bits up to a
//                  whole character. A coordinate takes 14 bits: steps of
//                  1/kSkyCodeStepsPerUnit level unit from the sky's low corner
//                  (x from 51, y from 152).
//   4 characters   the CRC-24 of OpenPGP over every character before it
//
// This layer reads and writes the fields only; whether the level they hold is
// fit to play is sky_code.h's concern.
#pragma once

#include <string>
#include <string_view>

#include "level_rules/level_draft.h"

namespace skies {

/// The version this game writes and the only one it reads.
inline constexpr int kSkyCodeVersion = 1;
/// Steps per level unit of a coordinate: a code holds positions rounded to 0.05 level units (1/40 design unit).
inline constexpr int kSkyCodeStepsPerUnit = level_rules::kDraftStepsPerUnit;

/// Writes a level's fields as a code, positions rounded to the nearest step, without judging the level. False when a
/// count, position or ring index does not fit its field (a count above 63, a point left of or below the sky's low
/// corner or too far beyond it, a ring index above 7).
bool packSkyCode(const level_rules::LevelDraft& level, std::string& code);

/// `text` with its checksum appended: a code, if `text` holds a version, counts and fields.
std::string withSkyCodeChecksum(std::string_view text);

/// Reads a code's fields into `out` without judging the level. False, with one line in `reason`, when the text is
/// not a whole, undamaged code of kSkyCodeVersion.
bool unpackSkyCode(std::string_view code, level_rules::LevelDraft& out, std::string& reason);

}  // namespace skies

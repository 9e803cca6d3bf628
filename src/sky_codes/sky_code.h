// Sky codes: one level as a short, versioned, URL-safe text with a checksum,
// to pass on in a message or a link with no server between (the layout is in
// sky_code_format.h). Codes are judged by the rules every generated level
// meets (level_rules/level_judge.h), so a code that decodes plays right on every
// window shape: its answer lights every star and hidden star with room to
// spare and its start lights or uncovers nothing. A decoded sky is a draft in
// level units, which a play puts straight into its tables; its text is the
// two strings of the level definition format (skyText), and a catalogue
// level's code gives its catalogue text, character for character.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"
#include "level_rules/level_draft.h"
#include "level_rules/level_tables.h"

namespace skies {

/// A sky as level text: the definition and answer strings of one level.
struct SkyLevel {
    std::string definition;
    std::string answer;
    /// Reads the sky into the tables of `level` for a window of `win` design units; the answer first, as the
    /// catalogue is read, so the answer rings get their links too.
    void readInto(LevelTables& tables, int level, const engine::Size& win) const;
};

/// The level text of a decoded sky, as the catalogue writes its levels. A play needs none: it takes its tables
/// straight from the draft (LevelTables::readDraft), the same floats the text would give.
SkyLevel skyText(const level_rules::LevelDraft& sky);

/// What decoding gives: the sky, or why the code was refused.
struct SkyDecoding {
    bool ok = false;
    level_rules::LevelDraft draft;  // when ok: the sky in level units, as the code holds it
    std::string reason;             // when refused: one line
};

/// Decodes a code. Refused, with the reason: a code that is damaged, of another version, outside the level rules'
/// ranges (counts, positions, ring indices), whose answer does not light every star and hidden star, or whose start
/// lights or uncovers any.
SkyDecoding decodeSkyCode(std::string_view code);

/// What encoding gives: the code, or why the level cannot have one.
struct SkyEncoding {
    bool ok = false;
    std::string code;                 // when ok
    std::string reason;               // when refused: one line
    level_rules::LevelDraft draft{};  // when ok: the sky the code decodes to, so that it need not be decoded again
};

/// Encodes a level in level units, its positions rounded to the code's step (0.05 level units). Refused, with the
/// reason, when the level, before or after rounding, does not meet the rules decoding holds a code to.
SkyEncoding encodeSkyCode(const level_rules::LevelDraft& level);

}  // namespace skies

#include "sky_codes/sky_code.h"

#include "level_rules/level_judge.h"
#include "sky_codes/sky_code_format.h"

namespace skies {

void SkyLevel::readInto(LevelTables& tables, int level, const engine::Size& win) const {
    tables.readLevel(level, definition, answer, win);
}

SkyLevel skyText(const level_rules::LevelDraft& sky) {
    return {level_rules::definitionText(sky), level_rules::answerText(sky)};
}

SkyDecoding decodeSkyCode(std::string_view code) {
    SkyDecoding out;
    level_rules::LevelDraft draft;
    if (!unpackSkyCode(code, draft, out.reason)) return out;
    out.reason = level_rules::judgeLevel(draft);
    if (!out.reason.empty()) return out;
    out.ok = true;
    out.draft = draft;
    return out;
}

SkyEncoding encodeSkyCode(const level_rules::LevelDraft& level) {
    SkyEncoding out;
    // Judged as given first, for reasons in the maker's own positions; then as the code holds it, since rounding
    // may take a star out of an answer's margin.
    out.reason = level_rules::judgeLevel(level);
    if (!out.reason.empty()) return out;
    std::string code;
    if (!packSkyCode(level, code)) {
        out.reason = "the level does not fit a sky code";
        return out;
    }
    const SkyDecoding decoded = decodeSkyCode(code);
    if (!decoded.ok) {
        out.reason = decoded.reason;
        return out;
    }
    out.ok = true;
    out.code = code;
    out.draft = decoded.draft;
    return out;
}

}  // namespace skies

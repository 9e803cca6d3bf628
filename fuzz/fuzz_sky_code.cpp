// Feeds arbitrary text to the sky code decoder, twice: as it is, and sealed
// with a correct checksum, so that the fields and the level rules behind the
// checksum are reached too. Nothing may crash, hang or trip a sanitizer; a
// refusal is one line; an accepted code is the one its level encodes to (a
// code has one spelling) and reads into tables of the counts it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level_rules/level_tables.h"
#include "sky_codes/sky_code.h"
#include "sky_codes/sky_code_format.h"

namespace {

void check(const std::string& code) {
    const skies::SkyDecoding decoded = skies::decodeSkyCode(code);
    if (!decoded.ok) {
        if (decoded.reason.empty() || decoded.reason.find('\n') != std::string::npos) std::abort();
        return;
    }
    const skies::SkyEncoding again = skies::encodeSkyCode(decoded.draft);
    if (!again.ok || again.code != code) std::abort();
    LevelTables tables;
    skies::skyText(decoded.draft).readInto(tables, 1, engine::Size(320, 568));
    if (tables.stars(1).size() != decoded.draft.stars.size() || tables.rings(1).size() != decoded.draft.starts.size() ||
        tables.answerRings(1).size() != decoded.draft.answer.size() ||
        tables.hiddenStars(1).size() != decoded.draft.hidden.size()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(text);
    check(skies::withSkyCodeChecksum(text));
    return 0;
}

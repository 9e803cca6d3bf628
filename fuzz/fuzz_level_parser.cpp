// Feeds arbitrary text to the level text parser, the one the game and
// tools/levelgen share: the input is split at its first newline into an
// answer string and a definition string (an input without a newline is given
// to both). Nothing may crash, hang or trip a sanitizer; every ring keeps the id
// of its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level_rules/level_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string answer = text, definition = text;
    if (auto nl = text.find('\n'); nl != std::string::npos) {
        answer = text.substr(0, nl);
        definition = text.substr(nl + 1);
    }
    LevelTables tables;
    const engine::Size win(320, 568);
    const int level = 500;
    tables.readAnswer(level, answer, win);
    tables.readDefinition(level, definition, win);

    const auto rings = tables.rings(level);
    for (size_t k = 0; k < rings.size(); ++k) {
        if (rings[k].id != 1000 + static_cast<int>(k)) std::abort();
    }
    size_t total = tables.stars(level).size() + tables.hiddenStars(level).size();
    for (const auto& ring : tables.answerRings(level)) total += ring.links.size();
    (void)total;
    return 0;
}

/*
 * Gathers a definition and an answer string for levels 1 to kLevels, then writes them out as C++
 * source. The shapes are planned together from the seed; a fixed level brings its own strings,
 * while the others are generated as drafts and turned into text. Both lists grow by one entry per
 * level, so index lv - 1 is level lv in each.
 */
#include "catalogue.h"

#include <cstdio>

#include "level_rules/level_builder.h"
#include "level_rules/shape_table.h"
#include "level_validator.h"

namespace levelgen {

Catalogue generateCatalogue(uint64_t seed) {
    Catalogue out;
    const std::vector<LevelShape> shapes = planShapes(seed);
    for (int lv = 1; lv <= kLevels; ++lv) {
        const FixedLevel* fixed = nullptr;
        for (const FixedLevel& f : fixedLevels()) {
            if (f.level == lv) fixed = &f;
        }
        if (fixed) {
            out.definitions.push_back(fixed->definition);
            out.answers.push_back(fixed->answer);
            continue;
        }
        // Each level has its own stream, so changing one level leaves the others alone.
        const double progress = (lv - 1) / static_cast<double>(kLevels - 1);
        LevelDraft draft;
        // The multiplier is far larger than the level numbers, so neighbouring seeds share no
        // level stream: seed 2 gives level 5 the value 2000011.
        const bool built =
            generateLevel(shapes[lv - 1], progress, seed * 1000003ull + static_cast<uint64_t>(lv), draft);
        if (!built) {
            std::fprintf(stderr, "levelgen: level %d could not be built\n", lv);
            // Empty strings hold the failed level's place, so the levels after it keep their
            // index.
            out.definitions.push_back("");
            out.answers.push_back("");
            continue;
        }
        out.definitions.push_back(definitionText(draft));
        out.answers.push_back(answerText(draft));
    }
    return out;
}

std::string catalogueSource(const Catalogue& catalogue, uint64_t seed) {
    std::string s;
    s += "// The built-in level catalogue. Written by tools/levelgen (seed " + std::to_string(seed) +
         "); change the\n// generator and run it again rather than editing this file.\n";
    s += "#include \"data/level_catalogue.h\"\n\nnamespace {\n\n";
    auto table = [&s](const char* name, const std::vector<std::string>& rows) {
        // The written array has kCatalogueLevels slots: more rows would not compile, and fewer
        // would leave null pointers at its end.
        s += std::string("constexpr std::array<const char*, kCatalogueLevels> ") + name + " = {{\n";
        for (size_t i = 0; i < rows.size(); ++i) {
            s += "    // " + std::to_string(i + 1) + "\n    \"" + rows[i] + "\",\n";
        }
        s += "}};\n\n";
    };
    table("kDefinitions", catalogue.definitions);
    table("kAnswers", catalogue.answers);
    s += "}  // namespace\n\n";
    s += "const std::array<const char*, kCatalogueLevels>& levelDefinitionStrings() { return kDefinitions; }\n\n";
    s += "const std::array<const char*, kCatalogueLevels>& levelAnswerStrings() { return kAnswers; }\n";
    return s;
}

}  // namespace levelgen

// levelgen: builds the level catalogue, checks it, and writes it as C++; prints
// sky codes and the sky of the day.
//
//   levelgen --write src/data/level_catalogue.cpp   build, check, write
//   levelgen --check                                 build and check only
//   levelgen --print 12                              show one level's strings
//   levelgen --report                                difficulty curve and secrets of the built-in catalogue
//   levelgen --code 12                               the sky code of a built-in level
//   levelgen --codes                                 every built-in level's code, and their lengths
//   levelgen --daily 2026-03-14                      the code of a day's sky
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "catalogue_report.h"
#include "data/level_catalogue.h"
#include "level_validator.h"
#include "sky_codes/daily_sky.h"
#include "sky_codes/sky_code.h"

using namespace levelgen;

namespace {

int usage() {
    // Status 2 stands for a command line that cannot be used, a malformed date included; 1 stands
    // for work that was tried and failed.
    std::fprintf(stderr,
                 "usage: levelgen [--seed N] (--write FILE | --check | --print LEVEL | --report | --code LEVEL | "
                 "--codes | --daily YYYY-MM-DD)\n");
    return 2;
}

// Reads the strings built into the program rather than generating any, so --seed has no effect on
// it.
int report() {
    const auto& defs = levelDefinitionStrings();
    const auto& answers = levelAnswerStrings();
    const std::vector<std::string> d(defs.begin(), defs.end()), a(answers.begin(), answers.end());
    std::printf("%s", catalogueReport(d, a).c_str());
    return 0;
}

// The code of built-in level `level` (1 to 110), or a reason.
skies::SkyEncoding catalogueCode(int level) {
    LevelDraft draft;
    // The index is not checked here; callers must pass a level from 1 to kCatalogueLevels.
    if (!draftFromText(levelDefinitionStrings()[level - 1], levelAnswerStrings()[level - 1], draft)) {
        return {false, {}, "its text is not well formed"};
    }
    return skies::encodeSkyCode(draft);
}

int code(int level) {
    // atoi gives 0 for text that is not a number, so "--code abc" ends up here as well.
    if (level < 1 || level > kCatalogueLevels) return usage();
    const skies::SkyEncoding encoded = catalogueCode(level);
    if (!encoded.ok) {
        std::fprintf(stderr, "levelgen: level %d: %s\n", level, encoded.reason.c_str());
        return 1;
    }
    std::printf("%s\n", encoded.code.c_str());
    return 0;
}

int codes() {
    std::vector<size_t> lengths;
    for (int level = 1; level <= kCatalogueLevels; ++level) {
        const skies::SkyEncoding encoded = catalogueCode(level);
        // Stops at the first level without a code; the lines printed before it stay on stdout, and
        // no length summary follows.
        if (!encoded.ok) {
            std::fprintf(stderr, "levelgen: level %d: %s\n", level, encoded.reason.c_str());
            return 1;
        }
        std::printf("%3d %s\n", level, encoded.code.c_str());
        lengths.push_back(encoded.code.size());
    }
    std::sort(lengths.begin(), lengths.end());
    const size_t n = lengths.size();
    // An even count takes the mean of the two middle lengths: 40, 41, 42, 50 gives (41 + 42) / 2.0
    // = 41.5. Dividing by 2.0 rather than 2 keeps the half.
    const double median = n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2.0;
    std::printf("code length, characters: shortest %zu, median %.1f, longest %zu\n", lengths.front(), median,
                lengths.back());
    return 0;
}

int daily(const char* text) {
    skies::CivilDate date;
    if (!skies::parseCivilDate(text, date)) {
        std::fprintf(stderr, "levelgen: not a date (YYYY-MM-DD): %s\n", text);
        return 2;
    }
    const skies::DailySky sky = skies::dailySky(date);
    if (!sky.ok) {
        std::fprintf(stderr, "levelgen: %s\n", sky.reason.c_str());
        return 1;
    }
    std::printf("%s\n", sky.code.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = kCatalogueSeed;
    std::string write;
    int print = 0;
    bool check = false;
    // Arguments are taken from left to right. --seed, --write, --print and --check are only noted,
    // while --report, --code, --codes and --daily act and return at once, so whatever follows them
    // is not read. An option that lacks its value fails the i + 1 < argc test and falls through to
    // usage.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--write") && i + 1 < argc) {
            write = argv[++i];
        } else if (!std::strcmp(argv[i], "--print") && i + 1 < argc) {
            print = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--check")) {
            check = true;
        } else if (!std::strcmp(argv[i], "--report")) {
            return report();
        } else if (!std::strcmp(argv[i], "--code") && i + 1 < argc) {
            return code(std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--codes")) {
            return codes();
        } else if (!std::strcmp(argv[i], "--daily") && i + 1 < argc) {
            return daily(argv[++i]);
        } else {
            return usage();
        }
    }
    // A print value of 0 means that no level was asked for, which works because levels count from
    // 1.
    if (write.empty() && !check && print == 0) return usage();

    const Catalogue catalogue = generateCatalogue(seed);
    // Printing comes before the check and returns, so it shows a level even if the catalogue has
    // problems, and a --write given with it writes nothing.
    if (print >= 1 && print <= static_cast<int>(catalogue.definitions.size())) {
        std::printf("%s\n%s\n", catalogue.definitions[print - 1].c_str(), catalogue.answers[print - 1].c_str());
        return 0;
    }

    const CatalogueReport result = validateCatalogue(catalogue.definitions, catalogue.answers);
    for (const std::string& p : result.problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("%s\n", result.summary().c_str());
    // Has to stay ahead of the write: opening the output file empties it, so a catalogue with
    // problems must leave the previous file as it was.
    if (!result.problems.empty()) return 1;

    if (!write.empty()) {
        // Binary mode keeps line ends as generated, so the same source gives the same bytes on
        // Windows too.
        std::ofstream file(write, std::ios::binary);
        file << catalogueSource(catalogue, seed);
        // Also catches a file that could not be opened, since the stream is then already in a
        // failed state.
        if (!file) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", write.c_str());
            return 1;
        }
    }
    return 0;
}

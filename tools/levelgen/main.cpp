// levelgen: builds the level catalogue, checks it, and writes it as C++.
//
//   levelgen --write src/data/level_catalogue.cpp   build, check, write
//   levelgen --check                                 build and check only
//   levelgen --print 12                              show one level's strings
//   levelgen --report                                difficulty curve and secrets of the built-in catalogue
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "catalogue.h"
#include "catalogue_report.h"
#include "data/level_catalogue.h"
#include "level_validator.h"

using namespace levelgen;

namespace {

int usage() {
    std::fprintf(stderr, "usage: levelgen [--seed N] (--write FILE | --check | --print LEVEL | --report)\n");
    return 2;
}

int report() {
    const auto& defs = levelDefinitionStrings();
    const auto& answers = levelAnswerStrings();
    const std::vector<std::string> d(defs.begin(), defs.end()), a(answers.begin(), answers.end());
    std::printf("%s", catalogueReport(d, a).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = kCatalogueSeed;
    std::string write;
    int print = 0;
    bool check = false;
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
        } else {
            return usage();
        }
    }
    if (write.empty() && !check && print == 0) return usage();

    const Catalogue catalogue = generateCatalogue(seed);
    if (print >= 1 && print <= static_cast<int>(catalogue.definitions.size())) {
        std::printf("%s\n%s\n", catalogue.definitions[print - 1].c_str(), catalogue.answers[print - 1].c_str());
        return 0;
    }

    const CatalogueReport result = validateCatalogue(catalogue.definitions, catalogue.answers);
    for (const std::string& p : result.problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("%s\n", result.summary().c_str());
    if (!result.problems.empty()) return 1;

    if (!write.empty()) {
        std::ofstream file(write, std::ios::binary);
        file << catalogueSource(catalogue, seed);
        if (!file) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", write.c_str());
            return 1;
        }
    }
    return 0;
}

// What the page's build takes from the game's description, printed as JSON
// so that the page, its service worker and its web app manifest are made
// from the one description the game runs with: its name, title and version,
// its shipped files in their stages, and the options a page's address may
// ask for (with their shortcuts). Run under node at build time:
//   node nolva_page_facts.js ASSET_FOLDER page_facts.json
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_description.h"
#include "stage_files.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER OUT.json\n", argv[0]);
        return 2;
    }
    const engine::AppDescription app = gameDescription();
    std::string error;
    const std::vector<engine::StageFiles> stages = engine::stageFiles(app.assetStages, argv[1], error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: the game's stages of files: %s\n", argv[0], error.c_str());
        return 1;
    }
    std::string out = "{\n  \"name\": " + quoted(app.name) + ",\n  \"title\": " + quoted(app.title) +
                      ",\n  \"version\": " + quoted(app.version) + ",\n  \"stages\": [";
    for (size_t i = 0; i < stages.size(); ++i)
        out += std::string(i ? "," : "") + "\n    {\"name\": " + quoted(stages[i].name) +
               ", \"files\": " + list(stages[i].files) + "}";
    out += "\n  ],\n  \"pageOptions\": [";
    bool first = true;
    for (const engine::AppOption& option : app.options) {
        if (!option.fromPageAddress) continue;
        out += std::string(first ? "" : ",") + "\n    {\"name\": " + quoted(option.name.substr(2)) +
               ", \"shortcut\": " + quoted(option.shortcut) + "}";
        first = false;
    }
    out += "\n  ]\n}\n";
    FILE* file = std::fopen(argv[2], "w");
    bool written = file && std::fputs(out.c_str(), file) >= 0;
    if (file && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "%s: cannot write \"%s\"\n", argv[0], argv[2]);
    return written ? 0 : 1;
}

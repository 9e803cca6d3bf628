// What the page's build takes from the game's description, printed as JSON
// so that the page, its service worker and its web app manifest are made
// from the one description the game runs with: its name, title and version,
// its shipped files in their stages, and the options a page's address may
// ask for (with their shortcuts). Run under node at build time:
//   node nolva_page_facts.js ASSET_FOLDER page_facts.json
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_description.h"
#include "stage_files.h"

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
    nlohmann::ordered_json stageList = nlohmann::ordered_json::array();
    for (const engine::StageFiles& stage : stages) stageList.push_back({{"name", stage.name}, {"files", stage.files}});
    nlohmann::ordered_json pageOptions = nlohmann::ordered_json::array();
    for (const engine::AppOption& option : app.options) {
        if (option.fromPageAddress)
            pageOptions.push_back({{"name", option.name.substr(2)}, {"shortcut", option.shortcut}});
    }
    const nlohmann::ordered_json facts = {{"name", app.name},
                                          {"title", app.title},
                                          {"version", app.version},
                                          {"stages", stageList},
                                          {"pageOptions", pageOptions}};
    const std::string out = facts.dump(2) + "\n";
    FILE* file = std::fopen(argv[2], "w");
    bool written = file && std::fputs(out.c_str(), file) >= 0;
    if (file && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "%s: cannot write \"%s\"\n", argv[0], argv[2]);
    return written ? 0 : 1;
}

// Which shipped file belongs to which of a game's stages
// (AppDescription::assetStages): a page's build packs its stages from this,
// and the tests hold a game's table to the files it ships. The shipped files
// are those the asset manifest lists, and the manifest. Names are matched
// against a file's own name, whatever folder holds it; an alias's name
// ("aliases.txt" in any folder) brings the file it stands for.
#pragma once

#include <string>
#include <vector>

#include "engine/app_description.h"

namespace engine {

struct StageFiles {
    std::string name;
    std::vector<std::string> files;  // relative to the asset folder ("gfx/map_end.png"), sorted
};

/// Every shipped file of the asset folder `root` in the stage it belongs to;
/// the asset manifest and the alias tables belong to the first. Empty with
/// `error` when there is no manifest, a stage names a file that is not
/// shipped, a pattern other than "*" matches nothing, or a file belongs to no
/// stage.
std::vector<StageFiles> stageFiles(const std::vector<AssetStage>& stages, const std::string& root, std::string& error);

}  // namespace engine

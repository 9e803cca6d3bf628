// The game's shipped files in the stages a page fetches them, in the order a
// player needs them: what the home page shows from its start (with its exit
// warning, the star field and the fonts); what the home page preloads before
// it takes a touch; the map, where that touch leads; the levels and dialogs;
// and last the music, the largest file, which a page keeps silent until the
// player first touches it anyway.
#pragma once

#include <vector>

#include "engine/app_description.h"

namespace asset_stage {

inline constexpr const char* kFirstScreen = "first screen";
/// The home page's one-time preload lists (the result screen, the answer
/// dialog's panel, the game's background, the sound effects).
inline constexpr const char* kHomePreload = "home preload";
/// The level map and its unlock dialog.
inline constexpr const char* kMap = "map";
/// The game scene, its dialogs, the result screen: every other file.
inline constexpr const char* kLevels = "levels and dialogs";
inline constexpr const char* kMusic = "music";

}  // namespace asset_stage

/// The stages, in their order (AppDescription::assetStages).
std::vector<engine::AssetStage> assetStages();

// The game's shipped files in the stages a page fetches them, in the order a
// player needs them: what the home page shows from its start (with its exit
// warning, the star field and the fonts); the map, where its first touch
// leads; a level's play screen with its dialogs; the rest of the home page's
// preload (the result screen); every other file; and last the music, the
// largest file, which a page keeps silent until the player first touches it
// anyway.
#pragma once

#include <vector>

#include "engine/app_description.h"

namespace asset_stage {

inline constexpr const char* kFirstScreen = "first screen";
/// The level map and its unlock dialog (with the game's background): the home page takes touches once it is there.
inline constexpr const char* kMap = "map";
/// A level's play screen, its pause and answer dialogs and its sounds.
inline constexpr const char* kLevelPlay = "level play";
/// The rest of the home page's one-time preload (the result screen, the
/// answer dialog's panel, the sound effects).
inline constexpr const char* kHomePreload = "home preload";
/// Every other file: the other dialogs, the result screen's extras.
inline constexpr const char* kLevels = "levels and dialogs";
inline constexpr const char* kMusic = "music";

}  // namespace asset_stage

/// The stages, in their order (AppDescription::assetStages).
std::vector<engine::AssetStage> assetStages();

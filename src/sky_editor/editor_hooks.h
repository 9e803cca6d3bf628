// What the sky editor asks of the rest of the game, as callbacks the one who
// opens it fills in: playing the sky being made, passing its code on, and
// leaving. The editor knows no other scene and no platform.
#pragma once

#include <functional>
#include <string>

#include "level_rules/level_tables.h"
#include "sky_editor/sky_editor.h"

namespace skies {

/// The level number the editor's test plays use in their tables.
inline constexpr int kEditorPlayLevel = 1;

/// Tells the editor how a test play ended; safe to call after the editor's scene is gone, once.
using PlayEndedFn = std::function<void(const PlayEnd& end)>;

struct SkyEditorHooks {
    /// Test play: plays `level` of `tables` (the draft on the current window); calls `ended` when the play ends,
    /// completed or left. Unset: the editor says a test play is not available.
    std::function<void(const LevelTables& tables, int level, PlayEndedFn ended)> testPlay;
    /// Share: hands on the sky's code and its link (bridge/share_text.h's skyAddress, "" where the build names no
    /// page), to copy, print or share; returns the line the editor shows about it.
    std::function<std::string(const std::string& code, const std::string& link)> share;
    /// The back key: leaves the editor (its draft is saved already).
    std::function<void()> leave;
};

}  // namespace skies

// The plays of the skies: a shared sky's and a day's sky's. Each is a game
// scene with an origin of its own (scenes/play_origin.h): its progress goes
// under the sky's own key (sky_codes/sky_progress.h), its result screen
// shares the sky's code, and leaving it goes to the map. (The sky editor's
// test plays are its own: sky_editor/sky_editor_scene.h.)
#pragma once

#include <string>

#include "level_rules/level_draft.h"
#include "sky_codes/civil_date.h"
#include "sky_codes/daily_sky.h"

namespace engine {
class Scene;
}

namespace skies {

/// The play of the sky of `code`, decoded as `sky` (SkyDecoding::draft), titled "SKY".
engine::Scene* sharedSkyScene(const std::string& code, const level_rules::LevelDraft& sky);
/// The play of `daily`, the sky of `date` (dailySky), titled with the date; null (logged) when the date has none.
engine::Scene* dailySkyScene(const CivilDate& date, const DailySky& daily);

}  // namespace skies

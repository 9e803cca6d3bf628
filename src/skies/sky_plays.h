// The scenes of the skies: a shared sky's play, a day's sky's play, and the
// sky editor with its test plays. Each play is a game scene with an origin of
// its own (game/play_origin.h): its progress goes under the sky's own key
// (sky_progress.h), its result screen shares the sky's code, and leaving it
// goes to the map, or from a test play back to the editor, which takes the
// play's end (a 3-star play's rings become the answer).
#pragma once

#include <string>

#include "skies/civil_date.h"
#include "skies/daily_sky.h"
#include "skies/sky_code.h"

namespace engine {
class Scene;
}

namespace skies {

/// The play of the sky of `code` (decoded as `level`), titled "SKY".
engine::Scene* sharedSkyScene(const std::string& code, const SkyLevel& level);
/// The play of `daily`, the sky of `date` (dailySky), titled with the date; null (logged) when the date has none.
engine::Scene* dailySkyScene(const CivilDate& date, const DailySky& daily);
/// The editor on the draft saved in the store, whose back key leads to the map.
engine::Scene* skyEditorScene();

/// What the editor's share does with a sky: copies its link (its code where the build names no page) to the
/// clipboard, offers it to the share sheet where there is one, and logs code and link; returns the line the editor
/// shows.
std::string shareSky(const std::string& code, const std::string& link);

}  // namespace skies

// Where the game starts: on the home page, or straight in a sky: the sky of
// a code ("--sky CODE", a page's "#sky=CODE"), the sky of a day ("--daily
// [YYYY-MM-DD]", "#daily"; today in local time without a date), or the sky
// editor ("--editor", "#editor"), or moving a progress ("--progress [CODE]",
// "#progress[=CODE]"; app/progress_options.h). The options take their value while the
// shell reads them, before the game launches: a code or a date that is
// refused refuses the option, with the reason in one line (the desktop
// exits 2, the page says why); a day the clock gives that has no sky fails
// the start (the desktop exits 1, the page says why and opens the home
// page), and a place asked for never falls back to another. A code is decoded there, once; the request
// waits, in the game's description, for the launch, which asks the screens
// for the scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_description.h"
#include "engine/local_date.h"
#include "level_rules/level_draft.h"
#include "sky_codes/civil_date.h"
#include "sky_codes/daily_sky.h"

namespace engine {
class Scene;
}

namespace start {

/// How a run that a command line asked to do one thing and stop ended, for its driver to report.
struct Outcome {
    bool done = false;
    int status = 0;
};

/// Where the options asked the game to start; one of them at most.
struct Request {
    enum class Kind { None, Sky, Daily, Editor, Progress } kind = Kind::None;
    std::string option;               // the option that asked, for a second one's refusal
    std::string code;                 // Sky: the code as given, trimmed
    level_rules::LevelDraft sky;      // Sky: the code decoded
    bool today = false;               // Daily: no date given
    skies::CivilDate date;            // Daily: the date given, or today's once the start is checked
    skies::DailySky daily;            // Daily: the day's sky, made when the start is checked
    std::string progress;             // Progress: the code or link to bring in, "" for the scene alone
    bool bringWithoutAsking = false;  // Progress: "--yes", bring the code in at once and stop
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();  // of a "--yes" run
    std::optional<bool> reducedMotion;  // "--reduced-motion": the choice to save at launch, if given
    bool tapToMove = false;             // "--tap-to-move": turned on (and remembered) at launch, whatever the start
};

/// Takes the start for `option`, unless another option took it already (then false, with why in `error`).
bool claim(Request& request, Request::Kind kind, const std::string& option, std::string& error);

/// "--sky", "--daily", "--editor" and the progress options, for the game's description: each takes its value into
/// `request`.
std::vector<engine::AppOption> options(const std::shared_ptr<Request>& request);

/// For the game's description (AppDescription::checkStart): whether the start asked for can be made. The sky of
/// the day without a date reads the clock here, once, and makes the day's sky: a day that has none (the clock's
/// year outside 1 to 9999) fails with `why` in a player's words, and the request is dropped as a refused option's.
bool checkStart(Request& request, std::string& why);

/// Where "--daily" without a date reads today's date: the device's clock (engine::localDate) unless a test gives
/// another clock; null gives the device's back.
using TodaySource = std::function<bool(engine::LocalDate& today)>;
void setTodaySource(TodaySource today);

/// The first scene: the home page; or the sky or the editor asked for, once the home page's set-up has run unseen
/// (HomePage::setUpUnseen); null (logged) when the place asked for cannot be made, never another place in its stead.
/// Takes the request: a later launch with the same one starts on the home page.
engine::Scene* firstScene(Request& request);

}  // namespace start

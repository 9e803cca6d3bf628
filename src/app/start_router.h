// Where the game starts: on the home page, or straight in a sky: the sky of
// a code ("--sky CODE", a page's "#sky=CODE"), the sky of a day ("--daily
// [YYYY-MM-DD]", "#daily"; today in local time without a date), or the sky
// editor ("--editor", "#editor"), or moving a progress ("--progress [CODE]",
// "#progress[=CODE]"; app/progress_options.h). The options take their value while the
// shell reads them, before the game launches: a code or a date that is
// refused refuses the option, with the reason in one line (the desktop
// exits 2, the page says why). A code is decoded there, once; the request
// waits, in the game's description, for the launch, which asks the screens
// for the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app_description.h"
#include "level_rules/level_draft.h"
#include "sky_codes/civil_date.h"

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
    skies::CivilDate date;            // Daily
    std::string progress;             // Progress: the code or link to bring in, "" for the scene alone
    bool bringWithoutAsking = false;  // Progress: "--yes", bring the code in at once and stop
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();  // of a "--yes" run
};

/// Takes the start for `option`, unless another option took it already (then false, with why in `error`).
bool claim(Request& request, Request::Kind kind, const std::string& option, std::string& error);

/// "--sky", "--daily", "--editor" and the progress options, for the game's description: each takes its value into
/// `request`.
std::vector<engine::AppOption> options(const std::shared_ptr<Request>& request);

/// The first scene: the home page; or the sky or the editor asked for, once the home page's set-up has run unseen
/// (HomePage::setUpUnseen). Takes the request: a later launch with the same one starts on the home page.
engine::Scene* firstScene(Request& request);

}  // namespace start

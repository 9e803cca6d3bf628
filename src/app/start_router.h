// Where the game starts: on the home page, or straight in a sky: the sky of
// a code ("--sky CODE", a page's "#sky=CODE"), the sky of a day ("--daily
// [YYYY-MM-DD]", "#daily"; today in local time without a date), or the sky
// editor ("--editor", "#editor"). The options take their value while the
// shell reads them, before the game launches: a code or a date that is
// refused refuses the option, with the reason in one line (the desktop
// exits 2, the page says why). The request waits here for the launch.
#pragma once

#include <vector>

#include "engine/app_description.h"

namespace engine {
class Scene;
}

namespace skies {

/// "--sky", "--daily" and "--editor", for the game's description; one of them at most.
std::vector<engine::AppOption> skyOptions();

/// The first scene: the home page; or the sky or the editor asked for, once the home page's set-up has run unseen
/// (HomePage::setUpUnseen). Takes the request: a later launch in the same process starts on the home page.
engine::Scene* startScene();

/// Forgets a request not launched yet, as a new process would (tests that read options more than once).
void forgetSkyRequest();

}  // namespace skies

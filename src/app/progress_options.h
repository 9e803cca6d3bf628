// The options that move a player's progress: "--progress [CODE]" (a page:
// "#progress", "#progress=CODE") starts in the "Move my progress" scene,
// with a code or link to confirm first; for scripts, "--progress-code"
// prints the code and its link and stops, and "--progress CODE --yes"
// brings the code in without asking, prints what it brought and stops (a
// refused code: status 2). A page's address never carries "--yes".
#pragma once

#include <memory>
#include <vector>

#include "app/start_router.h"
#include "engine/app_description.h"

namespace engine {
class Scene;
}

namespace start {

/// The progress options, each filling `request`.
std::vector<engine::AppOption> progressOptions(const std::shared_ptr<Request>& request);
/// The scene a progress request starts in: "Move my progress", or for "--yes" the home page once the code is
/// brought in (what it brought printed, the outcome set for the run's driver).
engine::Scene* progressStart(const Request& asked);
/// The address a progress link opens: the running page's, else the build's page address; "" for none.
std::string progressPageAddress();

}  // namespace start

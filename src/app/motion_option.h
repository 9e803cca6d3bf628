// "--reduced-motion [on|off]": the player asks for less motion, and the
// choice is saved (data/motion_setting.h), so later starts keep it without
// the option; "off" forgets it. A page reads the browser's own setting
// instead, so a page's address cannot ask for it.
#pragma once

#include <memory>

#include "app/start_router.h"
#include "engine/app_description.h"

/// The option, taking its choice into `request`.
engine::AppOption reducedMotionOption(const std::shared_ptr<start::Request>& request);

/// At launch, before the first scene: saves the choice the request carries, if any, then turns less motion on
/// when the saved one asks for it.
void applyMotionChoice(start::Request& request);

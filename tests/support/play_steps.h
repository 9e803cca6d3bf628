// Steps a player takes through the running game, shared by the end-to-end
// tests and the determinism check's script. They feed the same input frame
// for frame in both, so the determinism check's pinned hash covers them.
#pragma once

#include <gtest/gtest.h>

#include "data/user_data.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "game/game_layer.h"
#include "headless_runner.h"
#include "support/scene_find.h"

namespace test_support {

/// Runs frames until no transition runs (at most 3 s), then one more.
inline void settle(engine::HeadlessRunner& run) {
    for (int i = 0; i < 180 && engine::Director::getInstance()->isInTransition(); ++i) run.step(1);
    run.step(1);
}

/// Waits (at most 2 s) for the done button to be fully shown and taps it;
/// false, with a test failure, when it does not show.
inline bool pressDone(engine::HeadlessRunner& run, GameLayer* field) {
    engine::Menu* menu = field->getDoneMenu();
    for (int i = 0; i < 120 && menu->getOpacity() < 255; ++i) run.step(1);
    auto* done = findChild<engine::MenuItem>(menu);
    if (menu->getOpacity() < 255 || !field->isDoneShown() || !done) {
        ADD_FAILURE() << "the rings on their answers left spot " << UserData::getInstance()->getLevel()
                      << " unfinished";
        return false;
    }
    run.tap(menu->convertToWorldSpace(done->getPosition()));
    return true;
}

}  // namespace test_support

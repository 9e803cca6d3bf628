// Every change of screen in the game: a one-second fade through black (a
// 0.2 s cross-fade for a player who asks for less motion) to a screen built
// once the files it shows are there. A page may still be
// fetching them: the player's input is held meanwhile and the page shows
// what is left, over the screen that keeps running. Elsewhere every file is
// there, and the screen is built at once.
#pragma once

#include <functional>
#include <utility>

#include "engine/director.h"
#include "engine/file_arrival.h"
#include "engine/motion.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "scenes/asset_stages.h"

/// A screen's scene factory (LevelMap::createScene, or a lambda); may return null.
using SceneFactory = std::function<engine::Scene*()>;

/// Builds a scene with `factory` once the files of `stage` (asset_stages.h)
/// are there and replaces the running scene with it under a 1.0 s fade (or
/// the short cross-fade); a null scene changes nothing.
inline void fadeToScene(SceneFactory factory, const char* stage) {
    engine::FileArrival::getInstance()->holdUntilThere(stage, [factory = std::move(factory)] {
        engine::Scene* scene = factory();
        if (!scene) return;
        engine::Scene* change = engine::reducedMotion() ? engine::TransitionCrossFade::create(0.2f, scene)
                                                        : engine::TransitionFade::create(1.0f, scene);
        engine::Director::getInstance()->replaceScene(change);
    });
}

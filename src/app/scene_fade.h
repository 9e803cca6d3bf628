// Every change of screen in the game: a one-second fade through black.
#pragma once

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/transition.h"

/// Replaces the running scene with `scene` under a 1.0 s fade; a null scene changes nothing.
inline void fadeToScene(engine::Scene* scene) {
    if (!scene) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

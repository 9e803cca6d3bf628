// The screens behind scenes/scene_factories.h.
#include "scenes/scene_factories.h"

#include <utility>

#include "game/game_scene.h"
#include "home/home_page.h"
#include "map/level_map.h"

namespace scenes {

engine::Scene* openHome() { return HomePage::createScene(); }

engine::Scene* openMap() { return LevelMap::createScene(); }

engine::Scene* openLevel() { return GameScene::createScene(); }

// Hands its own reference to the origin on to the scene without another copy; openLevel reaches
// the same scene class with no origin given.
engine::Scene* openPlay(std::shared_ptr<PlayOrigin> origin) { return GameScene::createScene(std::move(origin)); }

}  // namespace scenes

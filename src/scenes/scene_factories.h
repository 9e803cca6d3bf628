// The screens' ways to one another: the home page opens the map, the map a
// level or the home page, a play's end the map or the next level, the sky
// editor a test play or the map. Screens sit side by side and include none
// of each other: each asks for the next screen here. Declared in this lower
// folder, defined by app/ (app/scene_factories.cpp), the one folder that
// knows every screen; plain functions, so nothing is filled in at start.
#pragma once

#include <memory>

namespace engine {
class Scene;
}

class PlayOrigin;

namespace scenes {

/// The home page's scene.
engine::Scene* openHome();
/// The level map's scene.
engine::Scene* openMap();
/// The play of the map's current spot (UserData::getLevel()).
engine::Scene* openLevel();
/// The play of `origin` (a sky, a test play, a retry); an empty scene if the play cannot be built.
engine::Scene* openPlay(std::shared_ptr<PlayOrigin> origin);

}  // namespace scenes

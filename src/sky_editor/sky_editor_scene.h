// The sky editor's scene, wired to the rest of the game: its test plays are
// game scenes (scenes/scene_factories.h) whose every way out leads back to
// it, its share copies the sky's link, and its back key leads to the map.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace skies {

/// The editor on the draft saved in the store, whose back key leads to the map.
engine::Scene* skyEditorScene();

/// What the editor's share does with a sky: copies its link (its code where the build names no page) to the
/// clipboard, offers it to the share sheet where there is one, and logs code and link; returns the line the editor
/// shows.
std::string shareSky(const std::string& code, const std::string& link);

}  // namespace skies

// A small scene that shows what the engine draws: sprites, a label, a menu
// button, a fade transition and a dashed band drawn by a custom command.
#pragma once

namespace engine {

class Scene;

/// Sets design resolution 320 x 568 (fixed width), content scale 2, and runs the demo.
void startDemo();
/// A demo scene; its button fades to the other one (its images come from startDemo).
Scene* createDemoScene(bool second = false);

}  // namespace engine

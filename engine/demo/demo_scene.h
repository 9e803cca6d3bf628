// A small scene that shows what the engine draws: sprites, a label, a menu
// button, a fade transition and a dashed band drawn by a custom command.
#pragma once

#include "engine/app_description.h"

namespace engine {

class Scene;

/// Sets design resolution 320 x 568 (fixed width), content scale 2, and runs the demo.
void startDemo();
/// A demo scene; its button fades to the other one (its images come from startDemo).
Scene* createDemoScene(bool second = false);
/// The demo as a shell runs it: its start entry makes an application that calls startDemo.
AppDescription demoDescription();

}  // namespace engine

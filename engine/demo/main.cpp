// The engine's demo program: the demo scene in an SDL2 window, or headless.
// It uses the shells exactly as a game does.
#include "demo_scene.h"
#include "desktop_program.h"

int main(int argc, char** argv) { return engine::runDesktopProgram(engine::demoDescription(), argc, argv); }

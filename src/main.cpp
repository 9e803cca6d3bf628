// The game's program: the game in an SDL2 window or, with --headless, on the
// recording back ends.
#include "app/game_description.h"
#include "desktop_program.h"

int main(int argc, char** argv) { return engine::runDesktopProgram(gameDescription(), argc, argv); }

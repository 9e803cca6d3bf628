#include "dialogs/game_pause.h"

GamePause* GamePause::create() { return engine::createAutoreleased<GamePause>(); }
bool GamePause::init() { return engine::Layer::init(); }

#include "dialogs/game_share.h"

GameShare* GameShare::create() { return engine::createAutoreleased<GameShare>(); }
bool GameShare::init() { return engine::Layer::init(); }

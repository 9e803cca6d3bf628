#include "map/level_menu_item.h"

LevelMenuItem* LevelMenuItem::create() { return engine::createAutoreleased<LevelMenuItem>(); }
bool LevelMenuItem::init() { return engine::Node::init(); }

#include "map/level_map.h"

#include "engine/scene.h"

engine::Scene* LevelMap::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(LevelMap::create());
    return scene;
}

LevelMap* LevelMap::create() { return engine::createAutoreleased<LevelMap>(); }
bool LevelMap::init() { return engine::Layer::init(); }

#include "dialogs/game_over.h"

#include "engine/scene.h"

engine::Scene* GameOver::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(GameOver::create());
    return scene;
}

GameOver* GameOver::create() { return engine::createAutoreleased<GameOver>(); }
bool GameOver::init() { return engine::Layer::init(); }

#include "game/game_scene.h"

#include "engine/scene.h"

engine::Scene* GameScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = GameScene::create();
    if (scene && layer) scene->addChild(layer, 1);
    return scene;
}
GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }
bool GameScene::init() { return LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0)); }
void GameScene::initGameLayer() {}
void GameScene::gamePause() {}
void GameScene::gameShare() {}
void GameScene::tipPlayer() {}
void GameScene::showTips() {}
void GameScene::resetTipPlayer() {}
void GameScene::gamePauseClose() {}
void GameScene::gameOver() {}
void GameScene::onKeyReleased(int) {}

#include "game/game_layer.h"

#include "engine/sprite.h"

GameLayer* GameLayer::create() { return engine::createAutoreleased<GameLayer>(); }
GameLayer::~GameLayer() = default;
void GameLayer::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) {
    Node::draw(renderer, transform, flags);
}
void GameLayer::update(float) {}
bool GameLayer::init() { return Layer::init(); }
bool GameLayer::onTouchBegan(engine::Touch*) { return true; }
void GameLayer::onTouchMoved(engine::Touch*) {}
void GameLayer::onTouchEnded(engine::Touch*) {}
void GameLayer::onDraw(const engine::Mat4&, uint32_t) {}
void GameLayer::initLevelLayer() {}
void GameLayer::setObjVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
void GameLayer::moveFirstHand() {}
void GameLayer::tipPlayer() {}
void GameLayer::setShowTip(bool) { showAnswer_ = true; }
void GameLayer::resetTipPlayer() {
    hintGiven_ = false;
    hintTimer_ = 0;
}
bool GameLayer::CheckDot(const engine::Vec2&) { return showAnswer_; }
void GameLayer::ShowDotAction(engine::Sprite*) {}
void GameLayer::HideDotAction(engine::Sprite*) {}
void GameLayer::ShowStarAction(engine::Sprite*) {}
void GameLayer::HideStarAction(engine::Sprite*) {}
void GameLayer::gameWin() {}
void GameLayer::gameOver() {}
void GameLayer::hintStep(float) {}
void GameLayer::drawDashedLink(const engine::Vec2&, const engine::Vec2&, const engine::Vec2&, engine::Texture2D*,
                               const engine::Mat4&, uint32_t) {}
void GameLayer::playEffect(const char*) {}

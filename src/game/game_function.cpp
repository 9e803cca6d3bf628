/*
 * Holds a lazily created shared instance. Its point helper returns the start point four times
 * whatever the end and width, and its line call draws nothing.
 */
#include "game/game_function.h"

GameFunction* GameFunction::m_gameFunction = nullptr;

GameFunction* GameFunction::GetInstance() {
    if (!m_gameFunction) m_gameFunction = new GameFunction();
    return m_gameFunction;
}

GameFunction::~GameFunction() = default;

std::vector<engine::Vec2> GameFunction::TwoToFourPoint(engine::Vec2 start, engine::Vec2, float) {
    return {start, start, start, start};
}

void GameFunction::drawLine(std::vector<engine::Vec2>, engine::Texture2D*, engine::Color3B, const engine::Mat4&,
                            bool) {}

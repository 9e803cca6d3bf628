/*
 * Widens a segment into four corners and draws them as a textured triangle strip through the
 * director's graphics device. TwoToFourPoint's corner order is the one drawLine's texture
 * coordinates expect, so the two must change together. One lazily created instance serves all
 * callers.
 */
#include "scenes/game_function.h"

#include <cmath>

#include "engine/director.h"
#include "engine/graphics.h"
#include "engine/renderer.h"
#include "engine/texture.h"

GameFunction* GameFunction::m_gameFunction = nullptr;

// Creation takes no lock, so the first call must not race with another thread.
GameFunction* GameFunction::GetInstance() {
    // Plain construction: never initialised as a node, never autoreleased.
    if (!m_gameFunction) m_gameFunction = new GameFunction();
    return m_gameFunction;
}

GameFunction::~GameFunction() = default;

std::vector<engine::Vec2> GameFunction::TwoToFourPoint(engine::Vec2 start, engine::Vec2 end, float width) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A point has no direction: a degenerate band at the start draws nothing.
    if (len == 0.0f) return {start, start, start, start};
    // (ox, oy) holds the segment's perpendicular, scaled to the full width; half goes to each
    // side. From (0,0) to (10,0) with width 2, ox is 0 and oy is 2, giving (0,1), (0,-1), (10,1),
    // (10,-1).
    const float ox = dy * width / len;
    const float oy = dx * width / len;
    return {
        engine::Vec2(start.x - ox / 2, start.y + oy / 2),
        engine::Vec2(start.x + ox / 2, start.y - oy / 2),
        engine::Vec2(end.x - ox / 2, end.y + oy / 2),
        engine::Vec2(end.x + ox / 2, end.y - oy / 2),
    };
}

void GameFunction::drawLine(std::vector<engine::Vec2> points, engine::Texture2D* texture, engine::Color3B colour,
                            const engine::Mat4& transform, bool flag) {
    // The band shows the texture's own colours in the current model-view space.
    (void)colour;
    (void)transform;
    (void)flag;
    // Checked before the points are indexed below; points beyond the fourth are ignored.
    if (points.size() < 4 || !texture) return;
    engine::Director* director = engine::Director::getInstance();
    engine::GraphicsDevice* device = director->getGraphicsDevice();
    engine::Renderer* renderer = director->getRenderer();
    if (!device || !renderer) return;

    const float xy[8] = {points[0].x, points[0].y, points[1].x, points[1].y,
                         points[2].x, points[2].y, points[3].x, points[3].y};
    // One pair per corner, in the order of xy: u runs from 0 on the left to 1 on the right, v from
    // 1 at the start to 0 at the end, so the texture stretches once over the band.
    static const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};

    device->useProgram(engine::BuiltinProgram::PositionTexture);
    device->setMatrixUniforms(renderer->getModelView(), renderer->getProjection());
    device->enableAttributes(true, false, true);
    device->bindTexture(0, texture->getId());
    device->setAttribPointer(engine::VertexAttrib::Position, 2, xy, 4);
    device->setAttribPointer(engine::VertexAttrib::TexCoord, 2, uv, 4);
    device->drawArrays(engine::Primitive::TriangleStrip, 0, 4);
}

// GameFunction: the process-wide helper that turns a straight segment into a
// textured band and draws it from inside a caller's custom draw command.
#pragma once

#include <vector>

#include "engine/layer.h"
#include "engine/math.h"

namespace engine {
class Texture2D;
}

class GameFunction : public engine::Layer {
public:
    /// The single instance, created on first use and never destroyed.
    static GameFunction* GetInstance();

    /// Corners of a band `width` units wide from `start` to `end` (design
    /// units): start-left, start-right, end-left, end-right. "Left" is the
    /// counter-clockwise side seen from start. A zero-length segment gives
    /// four corners at `start`.
    std::vector<engine::Vec2> TwoToFourPoint(engine::Vec2 start, engine::Vec2 end, float width);

    /// Draws the first four `points` as one textured triangle strip with the
    /// current model-view (world space, design units). `colour`, `transform`
    /// and `flag` do not change what is drawn. Fewer than four points, a null
    /// texture or no graphics device draw nothing.
    void drawLine(std::vector<engine::Vec2> points, engine::Texture2D* texture, engine::Color3B colour,
                  const engine::Mat4& transform, bool flag);

    ~GameFunction() override;

    /// The instance; null until the first GetInstance.
    static GameFunction* m_gameFunction;

private:
    GameFunction() = default;
};

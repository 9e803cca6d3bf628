// Block: one particle of the star field, a sprite with its twinkle range and
// a depth factor that scales both its size and its fall speed.
#pragma once

#include <string>

#include "engine/sprite.h"

class Block : public engine::Sprite {
public:
    /// A particle showing the image `file` (bare name); starts with reference count 1.
    explicit Block(const std::string& file);

    /// Lowest opacity the twinkle reaches, 0..1.
    float getMinOpacity() const { return minOpacity_; }
    void setMinOpacity(float a) { minOpacity_ = a; }
    /// Highest opacity the twinkle reaches, 0..1.
    float getMaxOpacity() const { return maxOpacity_; }
    void setMaxOpacity(float a) { maxOpacity_ = a; }
    /// Size and speed factor, 0.4..0.85 (near particles are larger and faster).
    float getDepth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }

private:
    float minOpacity_ = 0;
    float maxOpacity_ = 0;
    float depth_ = 0;
};

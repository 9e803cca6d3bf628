// Renderer: collects draw commands in visit order during a frame, then runs
// them on the graphics device. Consecutive quads that share texture, blend
// and program go out as one draw call. A custom command runs its callback
// in its place in the order; during it the current model-view is the
// identity (world space, design units) and the projection maps the window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/graphics.h"
#include "engine/math.h"

namespace engine {

class Texture2D;

/// A command whose callback issues graphics calls directly.
class CustomCommand {
public:
    /// Resets the command for this frame; only global z-order 0 is used.
    void init(float globalZOrder) { globalZOrder_ = globalZOrder; }
    std::function<void()> func;
    float getGlobalZOrder() const { return globalZOrder_; }

private:
    float globalZOrder_ = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Queues a textured quad; vertices in world space (bottom left, bottom
    /// right, top left, top right). A null texture draws a white texture,
    /// i.e. a solid quad in the vertex colour.
    void addQuad(Texture2D* texture, const BlendFunc& blend, const QuadVertex vertices[4]);
    /// Queues the rectangle (0, 0)-(size) of a node's space, mapped by
    /// `transform`, showing the whole texture (top row at the top) tinted by
    /// `color` at `opacity`; a null texture gives a solid rectangle.
    void addRect(Texture2D* texture, const BlendFunc& blend, const Mat4& transform, const Size& size,
                 const Color3B& color, uint8_t opacity);
    /// Scales the opacity of the quads queued from now on (1: as given); a
    /// transition draws a scene partly seen through so. Custom commands keep theirs.
    void setOpacityScale(float scale) { opacityScale_ = scale; }
    float getOpacityScale() const { return opacityScale_; }
    /// Queues a custom command (kept by pointer: it must live until render()).
    void addCustomCommand(CustomCommand* command);

    /// Runs the queued commands on `device` and empties the queue.
    void render(GraphicsDevice& device, int pixelWidth, int pixelHeight);
    /// Drops the queued commands without drawing.
    void clearCommands();

    const Mat4& getModelView() const { return modelView_; }
    const Mat4& getProjection() const { return projection_; }
    void setProjection(const Mat4& projection) { projection_ = projection; }

    /// Draw calls and vertices of the last render(), custom commands' own calls included.
    const RenderStats& getLastStats() const { return lastStats_; }

private:
    struct Impl;
    Impl* impl_;
    Mat4 modelView_, projection_;
    RenderStats lastStats_;
    float opacityScale_ = 1.0f;
};

}  // namespace engine

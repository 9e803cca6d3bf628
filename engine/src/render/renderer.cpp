// Renderer: commands in visit order; runs of quads that share texture and
// blend are drawn with one call straight from one vertex array.
#include "engine/renderer.h"

#include <algorithm>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

struct Renderer::Impl {
    struct Command {
        CustomCommand* custom = nullptr;  // null: a quad
        RefPtr<Texture2D> texture;        // null: solid white
        BlendFunc blend;
        std::size_t firstVertex = 0;  // of a quad, in `vertices`
    };
    struct Queue {
        std::vector<Command> commands;
        std::vector<QuadVertex> vertices;
        void clear() {
            commands.clear();
            vertices.clear();
        }
    };
    Queue queued;
    Queue drawing;  // the frame being drawn; kept to reuse its memory
    // A texture like any other, so it follows a change of device (even a new
    // one at the address of the old) instead of keeping a stale id.
    RefPtr<Texture2D> white;

    TextureId whiteTexture() {
        if (!white) {
            const uint8_t pixel[4] = {255, 255, 255, 255};
            white = Texture2D::createWithPixels(1, 1, pixel);
        }
        return white->getId();
    }
};

Renderer::Renderer() : impl_(new Impl()) {}

Renderer::~Renderer() { delete impl_; }

void Renderer::addQuad(Texture2D* texture, const BlendFunc& blend, const QuadVertex vertices[4]) {
    Impl::Queue& q = impl_->queued;
    Impl::Command c;
    c.texture = texture;
    c.blend = blend;
    c.firstVertex = q.vertices.size();
    q.commands.push_back(std::move(c));
    q.vertices.insert(q.vertices.end(), vertices, vertices + 4);
    if (opacityScale_ >= 1.0f) return;
    const float f = std::clamp(opacityScale_, 0.0f, 1.0f);
    auto scaled = [f](uint8_t v) { return static_cast<uint8_t>(v * f + 0.5f); };
    // A blend that takes the source as it is fades by its colour too.
    const bool colourToo = blend.src == BlendFactor::One;
    for (auto it = q.vertices.end() - 4; it != q.vertices.end(); ++it) {
        it->a = scaled(it->a);
        if (colourToo) {
            it->r = scaled(it->r);
            it->g = scaled(it->g);
            it->b = scaled(it->b);
        }
    }
}

void Renderer::addCustomCommand(CustomCommand* command) {
    if (!command) return;
    Impl::Command c;
    c.custom = command;
    impl_->queued.commands.push_back(std::move(c));
}

void Renderer::addRect(Texture2D* texture, const BlendFunc& blend, const Mat4& transform, const Size& size,
                       const Color3B& color, uint8_t opacity) {
    // Image rows run top first, so the top edge samples v = 0.
    const float local[4][4] = {
        {0, 0, 0, 1}, {size.width, 0, 1, 1}, {0, size.height, 0, 0}, {size.width, size.height, 1, 0}};
    QuadVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.transformPoint(Vec2(local[i][0], local[i][1]));
        quad[i] = QuadVertex{p.x, p.y, color.r, color.g, color.b, opacity, local[i][2], local[i][3]};
    }
    addQuad(texture, blend, quad);
}

void Renderer::clearCommands() { impl_->queued.clear(); }

void Renderer::render(GraphicsDevice& device, int pixelWidth, int pixelHeight) {
    // Counted at the device, so the calls custom commands make are included.
    const GraphicsDevice::DrawCounters before = device.getDrawCounters();
    // Taken out first: a custom command may queue or clear while it runs.
    Impl::Queue& frame = impl_->drawing;
    frame.clear();
    std::swap(frame, impl_->queued);
    modelView_ = Mat4::identity();

    device.beginFrame(pixelWidth, pixelHeight, Color4B(0, 0, 0, 255));

    // A batch is a run of consecutive quads: their vertices are adjacent.
    std::size_t batchFirst = 0, batchQuads = 0;
    TextureId batchTexture = 0;
    BlendFunc batchBlend;
    auto flush = [&] {
        if (batchQuads == 0) return;
        device.useProgram(BuiltinProgram::PositionTextureColor);
        device.setMatrixUniforms(modelView_, projection_);
        device.enableAttributes(true, true, true);
        device.bindTexture(0, batchTexture);
        device.setBlendFunc(batchBlend);
        device.drawQuads(frame.vertices.data() + batchFirst, static_cast<int>(batchQuads));
        batchQuads = 0;
    };

    for (auto& c : frame.commands) {
        if (c.custom) {
            flush();
            modelView_ = Mat4::identity();
            if (c.custom->func) {
                auto fn = c.custom->func;
                fn();
            }
            continue;
        }
        const TextureId id = c.texture ? c.texture->getId() : impl_->whiteTexture();
        if (batchQuads > 0 && (id != batchTexture || !(c.blend == batchBlend))) flush();
        if (batchQuads == 0) {
            batchFirst = c.firstVertex;
            batchTexture = id;
            batchBlend = c.blend;
        }
        ++batchQuads;
    }
    flush();
    frame.clear();
    device.endFrame();
    const GraphicsDevice::DrawCounters& after = device.getDrawCounters();
    lastStats_.drawCalls = static_cast<int>(after.drawCalls - before.drawCalls);
    lastStats_.vertices = static_cast<int>(after.vertices - before.vertices);
}

}  // namespace engine

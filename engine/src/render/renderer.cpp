// Renderer: commands in visit order; runs of quads that share texture and
// blend are drawn with one call.
#include "engine/renderer.h"

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

struct Renderer::Impl {
    struct Command {
        CustomCommand* custom = nullptr;  // null: a quad
        RefPtr<Texture2D> texture;        // null: solid white
        BlendFunc blend;
        QuadVertex vertices[4];
    };
    std::vector<Command> commands;
    std::vector<Command> running;  // the list being drawn; kept to reuse its memory
    std::vector<QuadVertex> batch;
    GraphicsDevice* whiteDevice = nullptr;
    TextureId white = 0;

    TextureId whiteTexture(GraphicsDevice& device) {
        if (whiteDevice != &device || white == 0) {
            const uint8_t pixel[4] = {255, 255, 255, 255};
            white = device.createTexture(1, 1, pixel);
            whiteDevice = &device;
        }
        return white;
    }
};

Renderer::Renderer() : impl_(new Impl()) {}

Renderer::~Renderer() { delete impl_; }

void Renderer::addQuad(Texture2D* texture, const BlendFunc& blend, const QuadVertex vertices[4]) {
    Impl::Command c;
    c.texture = texture;
    c.blend = blend;
    for (int i = 0; i < 4; ++i) c.vertices[i] = vertices[i];
    impl_->commands.push_back(std::move(c));
}

void Renderer::addCustomCommand(CustomCommand* command) {
    if (!command) return;
    Impl::Command c;
    c.custom = command;
    impl_->commands.push_back(std::move(c));
}

void Renderer::clearCommands() { impl_->commands.clear(); }

void Renderer::render(GraphicsDevice& device, int pixelWidth, int pixelHeight) {
    RenderStats stats;
    // Taken out first: a custom command may queue or clear while it runs.
    std::vector<Impl::Command>& commands = impl_->running;
    commands.clear();
    commands.swap(impl_->commands);
    modelView_ = Mat4::identity();

    device.beginFrame(pixelWidth, pixelHeight, Color4B(0, 0, 0, 255));

    std::vector<QuadVertex>& batch = impl_->batch;
    batch.clear();
    TextureId batchTexture = 0;
    BlendFunc batchBlend;
    auto flush = [&] {
        if (batch.empty()) return;
        device.useProgram(BuiltinProgram::PositionTextureColor);
        device.setMatrixUniforms(modelView_, projection_);
        device.enableAttributes(true, true, true);
        device.bindTexture(0, batchTexture);
        device.setBlendFunc(batchBlend);
        const int quads = static_cast<int>(batch.size() / 4);
        device.drawQuads(batch.data(), quads);
        ++stats.drawCalls;
        stats.vertices += quads * 4;
        batch.clear();
    };

    for (auto& c : commands) {
        if (c.custom) {
            flush();
            modelView_ = Mat4::identity();
            if (c.custom->func) {
                auto fn = c.custom->func;
                fn();
            }
            continue;
        }
        const TextureId id = c.texture ? c.texture->getId() : impl_->whiteTexture(device);
        if (!batch.empty() && (id != batchTexture || !(c.blend == batchBlend))) flush();
        batchTexture = id;
        batchBlend = c.blend;
        batch.insert(batch.end(), c.vertices, c.vertices + 4);
    }
    flush();
    commands.clear();
    device.endFrame();
    lastStats_ = stats;
}

}  // namespace engine

// The OpenGL ES 2 back end of GraphicsDevice. Needs a current GLES2 context
// (the desktop shell makes one with SDL) from init() until destruction.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics.h"

namespace engine {

class GlesGraphicsDevice : public GraphicsDevice {
public:
    GlesGraphicsDevice();
    ~GlesGraphicsDevice() override;

    /// Compiles the built-in programs and makes the buffers; false (logged) on failure.
    bool init();

    TextureId createTexture(int width, int height, const uint8_t* rgba) override;
    void deleteTexture(TextureId id) override;
    void setViewport(int x, int y, int width, int height) override;
    void beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) override;
    void endFrame() override;
    void useProgram(BuiltinProgram program) override;
    void setMatrixUniforms(const Mat4& modelView, const Mat4& projection) override;
    void enableAttributes(bool position, bool color, bool texCoord) override;
    void bindTexture(int unit, TextureId id) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void setAttribPointer(VertexAttrib attrib, int components, const float* data, int vertexCount) override;
    void drawArrays(Primitive primitive, int first, int count) override;
    void drawQuads(const QuadVertex* vertices, int quadCount) override;
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) override;

private:
    struct Program {
        uint32_t id = 0;
        int matrixLocation = -1;
        int samplerLocation = -1;
    };
    Program& current() { return programs_[static_cast<int>(currentProgram_)]; }

    Program programs_[2];
    BuiltinProgram currentProgram_ = BuiltinProgram::PositionTextureColor;
    bool programBound_ = false;
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;  // pixels from the top left; 0 wide: the whole frame
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    bool attribEnabled_[3] = {false, false, false};
    bool ready_ = false;
};

}  // namespace engine

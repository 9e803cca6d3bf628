// The OpenGL ES 2 back end of GraphicsDevice. Needs a current GLES2 context
// (the desktop shell makes one with SDL) from init() until destruction.
//
// Vertices always go through buffer objects, as WebGL demands: calls made
// during a frame are recorded with copies of their vertices, and endFrame()
// streams the frame's vertices into one buffer and replays the draws.
// Consecutive four-vertex strips and quads that share program, texture,
// blend, matrix and attributes are merged into one indexed draw; their
// vertices are sent as given (no transform on the CPU), so the pixels are
// those of one draw per band.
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
    /// Merging is on unless the environment sets ENGINE_GL_MERGE=0; with
    /// ENGINE_GL_STATS=1 every frame is finished and logged with its GL draw
    /// calls, texture binds and drawing time (scripts/bench reads the lines).
    bool init();

    TextureId createTexture(int width, int height, const uint8_t* rgba) override;
    void deleteTexture(TextureId id) override;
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

    /// Off: every draw call reaches GL on its own (to compare pixels with merging on).
    void setMerging(bool on) { merging_ = on; }
    bool isMerging() const { return merging_; }
    /// GL errors this device has seen (the first ones are logged as found).
    int glErrorCount() const { return glErrors_; }
    /// GL errors seen by every device of the process so far (tests check it).
    static int glErrorsInProcess();

private:
    struct Program {
        uint32_t id = 0;
        int matrixLocation = -1;
        int samplerLocation = -1;
    };
    // What a draw needs from the calls before it.
    struct State {
        BuiltinProgram program = BuiltinProgram::PositionTextureColor;
        Mat4 mvp;
        TextureId texture = 0;
        BlendFunc blend;
        bool attribs[3] = {false, false, false};
        bool operator==(const State& o) const;
    };
    struct Draw {
        State state;
        bool quads = false;      // indexed quads (strip order) rather than a plain glDrawArrays
        uint32_t mode = 0;       // glDrawArrays' primitive
        int firstVertex = 0;     // in frameVertices_
        int count = 0;           // quads, or vertices for glDrawArrays
    };
    struct Staged {
        int components = 0;
        std::vector<float> data;
    };

    void addDraw(bool quads, uint32_t mode, int firstVertex, int count);
    void replay();
    void applyState(const State& s, bool& first, State& applied);
    void pointAttributes(const State& s, int firstVertex);
    void checkErrors(const char* where);

    Program programs_[2];
    State state_;
    Mat4 mvps_[2];  // each program's matrix uniform, as last loaded
    Staged staged_[3];
    std::vector<QuadVertex> frameVertices_;
    std::vector<Draw> draws_;
    std::vector<uint32_t> deferredDeletes_;  // textures a recorded draw may still use
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    bool merging_ = true;
    bool statsLog_ = false;
    long frameNumber_ = 0;
    long frameStartDraws_ = 0;
    int frameBinds_ = 0;
    double frameStartMs_ = 0;
    bool ready_ = false;
    int glErrors_ = 0;
};

}  // namespace engine

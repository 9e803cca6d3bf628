// GraphicsDevice: the drawing interface under the renderer. Back ends: GLES2
// (GLSL ES 1.00, so WebGL can share it) and a recording one for tests.
//
// Custom draw commands call it directly, the way a GL program would: select
// a built-in program, load the standard matrix uniforms, enable attributes,
// bind a texture, hand over the vertex arrays, draw. The GLES2 back end
// streams every vertex through buffer objects (WebGL has no client arrays)
// and may merge consecutive draws that share program, texture, blend and
// matrices into one GL draw with the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class BlendFactor {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    /// Source alpha, one minus source alpha: ordinary images.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    /// Source alpha, one: glows.
    static const BlendFunc ADDITIVE;
};

enum class BuiltinProgram {
    /// Position + texture coordinate, no per-vertex colour (custom commands).
    PositionTexture,
    /// Position + texture coordinate + colour (sprites, labels, colour layers).
    PositionTextureColor,
};

enum class VertexAttrib { Position = 0, Color = 1, TexCoord = 2 };
enum class Primitive { Triangles, TriangleStrip };

using TextureId = uint32_t;

/// One vertex of a batched quad: position (design units, world space),
/// colour (premultiplied by nothing; alpha is the opacity), texture coordinate.
struct QuadVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

class GraphicsDevice {
public:
    /// Out of line: textures uploaded to a device forget it when it goes.
    virtual ~GraphicsDevice();

    /// Uploads RGBA8 pixels (top row first); returns a non-zero id.
    virtual TextureId createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void deleteTexture(TextureId id) = 0;

    /// Where the next frames draw, in frame pixels from the top left; the rest
    /// of the frame stays black. Until set, the whole frame.
    virtual void setViewport(int x, int y, int width, int height) {
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
    /// Starts a frame of `pixelWidth` x `pixelHeight`: black, with the viewport cleared to `clear`.
    virtual void beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) = 0;
    virtual void endFrame() = 0;

    virtual void useProgram(BuiltinProgram program) = 0;
    /// Loads the standard matrix uniform (projection * model-view) of the current program.
    virtual void setMatrixUniforms(const Mat4& modelView, const Mat4& projection) = 0;
    /// Enables exactly the attributes given, disables the others.
    virtual void enableAttributes(bool position, bool color, bool texCoord) = 0;
    virtual void bindTexture(int unit, TextureId id) = 0;
    virtual void setBlendFunc(const BlendFunc& blend) = 0;
    /// Gives an attribute's vertices: `components` floats per vertex, tightly
    /// packed; copied, so `data` need live only during the call.
    virtual void setAttribPointer(VertexAttrib attrib, int components, const float* data, int vertexCount) = 0;
    virtual void drawArrays(Primitive primitive, int first, int count) = 0;
    /// Draws `count` quads (4 vertices each, as two triangles) in one call,
    /// with the current program, texture and blend.
    virtual void drawQuads(const QuadVertex* vertices, int quadCount) = 0;

    /// Whether textures keep their decoded pixels after an upload here, for a
    /// later device (tests switch devices); a GPU device does not need them.
    virtual bool keepsTexturePixels() const { return true; }

    /// Reads the frame just drawn as RGBA8, top row first; false if unsupported.
    virtual bool readPixels(int width, int height, std::vector<uint8_t>& rgba) {
        (void)width;
        (void)height;
        (void)rgba;
        return false;
    }

    /// Draw calls and vertices sent so far, by every caller (renderer and custom commands alike).
    struct DrawCounters {
        long drawCalls = 0;
        long vertices = 0;
    };
    const DrawCounters& getDrawCounters() const { return counters_; }

protected:
    /// Back ends call this once per draw call they send.
    void countDraw(int vertices) {
        ++counters_.drawCalls;
        counters_.vertices += vertices;
    }

private:
    DrawCounters counters_;
};

/// A device that draws nothing and records every call, for tests.
class RecordingGraphicsDevice : public GraphicsDevice {
public:
    struct Call {
        std::string op;  // "useProgram", "setMatrixUniforms", "enableAttributes", "bindTexture",
                         // "setBlendFunc", "setAttribPointer", "drawArrays", "drawQuads",
                         // "createTexture", "deleteTexture", "beginFrame", "endFrame"
        BuiltinProgram program = BuiltinProgram::PositionTextureColor;
        TextureId texture = 0;
        BlendFunc blend;
        VertexAttrib attrib = VertexAttrib::Position;
        Primitive primitive = Primitive::Triangles;
        int first = 0, count = 0, components = 0;
        bool position = false, color = false, texCoord = false;
        std::vector<float> data;      // setAttribPointer: the floats; drawQuads: x, y, u, v per vertex
        std::vector<uint8_t> colors;  // drawQuads: r, g, b, a per vertex
        Mat4 modelView, projection;
    };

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

    /// Calls since the last clear (beginFrame does not clear).
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    /// Set to false to keep only the counts (benchmarks).
    void setRecording(bool on) { recording_ = on; }

private:
    std::vector<Call> calls_;
    TextureId nextId_ = 1;
    bool recording_ = true;
};

}  // namespace engine

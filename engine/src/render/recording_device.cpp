// RecordingGraphicsDevice: draws nothing, keeps every call for tests to read.
#include "engine/graphics.h"

namespace engine {

// Label::draw uses this constant, so the definitions here matter beyond recording. The source is
// weighted by its alpha and the target by the rest: 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 =
// 0.5.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
// The target keeps its full weight, so the same values give 0.2 + 0.4 = 0.6.
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};

namespace {

// Fields that a recorder does not set afterwards keep Call's defaults, so a test should read only
// those that its op fills in.
RecordingGraphicsDevice::Call named(const char* op) {
    RecordingGraphicsDevice::Call c;
    c.op = op;
    return c;
}

}  // namespace

// The pixels are ignored. Ids advance even while recording is off, so each texture gets its own id
// and switching recording does not shift later ones. Width and height are stored in first and
// count.
TextureId RecordingGraphicsDevice::createTexture(int width, int height, const uint8_t*) {
    const TextureId id = nextId_++;
    if (recording_) {
        auto c = named("createTexture");
        c.texture = id;
        c.first = width;
        c.count = height;
        calls_.push_back(std::move(c));
    }
    return id;
}

void RecordingGraphicsDevice::deleteTexture(TextureId id) {
    if (!recording_) return;
    auto c = named("deleteTexture");
    c.texture = id;
    calls_.push_back(std::move(c));
}

// The frame size goes into first and count; the clear colour is not kept.
void RecordingGraphicsDevice::beginFrame(int pixelWidth, int pixelHeight, const Color4B&) {
    if (!recording_) return;
    auto c = named("beginFrame");
    c.first = pixelWidth;
    c.count = pixelHeight;
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::endFrame() {
    if (recording_) calls_.push_back(named("endFrame"));
}

void RecordingGraphicsDevice::useProgram(BuiltinProgram program) {
    if (!recording_) return;
    auto c = named("useProgram");
    c.program = program;
    calls_.push_back(std::move(c));
}

// Both matrices are stored as given, not multiplied, so a test can check each one.
void RecordingGraphicsDevice::setMatrixUniforms(const Mat4& modelView, const Mat4& projection) {
    if (!recording_) return;
    auto c = named("setMatrixUniforms");
    c.modelView = modelView;
    c.projection = projection;
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::enableAttributes(bool position, bool color, bool texCoord) {
    if (!recording_) return;
    auto c = named("enableAttributes");
    c.position = position;
    c.color = color;
    c.texCoord = texCoord;
    calls_.push_back(std::move(c));
}

// The texture unit is stored in first.
void RecordingGraphicsDevice::bindTexture(int unit, TextureId id) {
    if (!recording_) return;
    auto c = named("bindTexture");
    c.first = unit;
    c.texture = id;
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::setBlendFunc(const BlendFunc& blend) {
    if (!recording_) return;
    auto c = named("setBlendFunc");
    c.blend = blend;
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::setAttribPointer(VertexAttrib attrib, int components, const float* data,
                                               int vertexCount) {
    if (!recording_) return;
    auto c = named("setAttribPointer");
    c.attrib = attrib;
    c.components = components;
    c.count = vertexCount;
    // The floats are copied because the caller may reuse its array after the call. Two components
    // for 4 vertices make 8 floats. With null data or a count of zero or less, data stays empty
    // while count still holds what was passed.
    if (data && components > 0 && vertexCount > 0) {
        c.data.assign(data, data + static_cast<std::size_t>(components) * static_cast<std::size_t>(vertexCount));
    }
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::drawArrays(Primitive primitive, int first, int count) {
    // Counting comes before the recording check, so draw totals grow even when no calls are kept.
    // A draw of no vertices is not counted, though it is still recorded.
    if (count > 0) countDraw(count);
    if (!recording_) return;
    auto c = named("drawArrays");
    c.primitive = primitive;
    c.first = first;
    c.count = count;
    calls_.push_back(std::move(c));
}

void RecordingGraphicsDevice::drawQuads(const QuadVertex* vertices, int quadCount) {
    // Draws are counted in vertices, so 3 quads add 12, while the recorded count below stays 3.
    // Tests comparing with drawArrays, whose count is in vertices, must allow for that.
    if (quadCount > 0) countDraw(quadCount * 4);
    if (!recording_) return;
    auto c = named("drawQuads");
    c.primitive = Primitive::Triangles;
    c.count = quadCount;
    if (vertices && quadCount > 0) {
        const int n = quadCount * 4;
        c.data.reserve(static_cast<std::size_t>(n) * 4);
        c.colors.reserve(static_cast<std::size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            const QuadVertex& v = vertices[i];
            // Each vertex adds four floats to data and four channels to colors, so both share an
            // index: the second quad starts at vertex 4, entry 16 in either.
            c.data.insert(c.data.end(), {v.x, v.y, v.u, v.v});
            c.colors.insert(c.colors.end(), {v.r, v.g, v.b, v.a});
        }
    }
    calls_.push_back(std::move(c));
}

}  // namespace engine

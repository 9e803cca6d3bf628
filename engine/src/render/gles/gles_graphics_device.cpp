#include "render/gles/gles_graphics_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"
#include "render/gles/gles_shaders.h"

namespace engine {

namespace {

// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr int kMaxQuadsPerDraw = 16384;
constexpr int kMaxErrorsLogged = 20;
int processGlErrors = 0;  // main thread only, like all GL calls
// Images up to this size (texels a side) go into atlas pages of kPageSize.
constexpr int kMaxPackedSide = 128;
constexpr int kPageSize = 1024;
constexpr GLsizei kStride = static_cast<GLsizei>(sizeof(QuadVertex));

const void* offsetOf(int firstVertex, std::size_t field) {
    return reinterpret_cast<const void*>(static_cast<std::size_t>(firstVertex) * sizeof(QuadVertex) + field);
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

GLenum toGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    }
    return GL_ONE;
}

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ENGINE_LOGE("gles", "shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::Position), "a_position");
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::Color), "a_color");
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::TexCoord), "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ENGINE_LOGE("gles", "program does not link: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

GlesGraphicsDevice::GlesGraphicsDevice() = default;

GlesGraphicsDevice::~GlesGraphicsDevice() {
    if (!ready_) return;
    for (auto& [id, entry] : textures_)
        if (entry.page < 0 && entry.gl) glDeleteTextures(1, &entry.gl);
    for (const TextureEntry& entry : deferredReleases_)
        if (entry.page < 0 && entry.gl) glDeleteTextures(1, &entry.gl);
    for (Page& page : pages_) glDeleteTextures(1, &page.gl);
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

bool GlesGraphicsDevice::State::operator==(const State& o) const {
    return program == o.program && texture == o.texture && blend == o.blend &&
           std::equal(attribs, attribs + 3, o.attribs) && std::memcmp(mvp.m, o.mvp.m, sizeof mvp.m) == 0;
}

bool GlesGraphicsDevice::init() {
    const char* sources[2][2] = {
        {shaders::kPositionTextureVertex, shaders::kPositionTextureFragment},
        {shaders::kPositionTextureColorVertex, shaders::kPositionTextureColorFragment},
    };
    for (int i = 0; i < 2; ++i) {
        programs_[i].id = linkProgram(sources[i][0], sources[i][1]);
        if (!programs_[i].id) return false;
        programs_[i].matrixLocation = glGetUniformLocation(programs_[i].id, "u_MVPMatrix");
        programs_[i].samplerLocation = glGetUniformLocation(programs_[i].id, "u_texture");
        glUseProgram(programs_[i].id);
        glUniform1i(programs_[i].samplerLocation, 0);
    }
    glUseProgram(0);

    // Strip order, (0, 1, 2) then (2, 1, 3): a merged band is the very
    // triangles that its own four-vertex strip would have made.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base; i[1] = base + 1; i[2] = base + 2;
        i[3] = base + 2; i[4] = base + 1; i[5] = base + 3;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ENGINE_LOGE("gles", "device set-up failed (GL error 0x%x)", error);
        return false;
    }
    merging_ = !envIs("ENGINE_GL_MERGE", "0");
    atlas_ = !envIs("ENGINE_GL_ATLAS", "0");
    statsLog_ = envIs("ENGINE_GL_STATS", "1");
    ready_ = true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ENGINE_LOGI("gles", "drawing with %s (%s)%s%s", renderer ? renderer : "?", version ? version : "?",
                merging_ ? "" : ", draws not merged", atlas_ ? "" : ", no atlas");
    return true;
}

int GlesGraphicsDevice::glErrorsInProcess() { return processGlErrors; }

void GlesGraphicsDevice::checkErrors(const char* where) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (glErrors_ < kMaxErrorsLogged) ENGINE_LOGE("gles", "GL error 0x%x in %s", error, where);
        ++glErrors_;
        ++processGlErrors;
    }
}

namespace {

GLuint makeGlTexture(int width, int height, const uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // Clamp, no mipmaps: GLES2 allows non-power-of-two textures only so.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

}  // namespace

bool GlesGraphicsDevice::allocate(Page& page, int w, int h, Slot& slot) {
    // A freed slot that fits without wasting much, else a shelf of about the height.
    for (size_t i = 0; i < page.freeSlots.size(); ++i) {
        const Slot& f = page.freeSlots[i];
        if (f.w >= w && f.h >= h && f.w * f.h <= 2 * w * h) {
            slot = Slot{f.x, f.y, w, h};
            page.freeSlots.erase(page.freeSlots.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    for (Shelf& shelf : page.shelves) {
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.nextX + w <= kPageSize) {
            slot = Slot{shelf.nextX, shelf.y, w, h};
            shelf.nextX += w;
            return true;
        }
    }
    if (page.nextY + h > kPageSize) return false;
    page.shelves.push_back(Shelf{page.nextY, h, w});
    slot = Slot{0, page.nextY, w, h};
    page.nextY += h;
    return true;
}

bool GlesGraphicsDevice::placeInPage(int w, int h, TextureEntry& entry) {
    const int bw = w + 2, bh = h + 2;
    size_t p = 0;
    while (p < pages_.size() && !allocate(pages_[p], bw, bh, entry.slot)) ++p;
    if (p == pages_.size()) {
        Page page;
        page.gl = makeGlTexture(kPageSize, kPageSize, nullptr);
        pages_.push_back(std::move(page));
        if (!allocate(pages_.back(), bw, bh, entry.slot)) return false;
    }
    entry.page = static_cast<int>(p);
    entry.gl = pages_[p].gl;
    return true;
}

TextureId GlesGraphicsDevice::createTexture(int width, int height, const uint8_t* rgba) {
    TextureEntry entry;
    if (atlas_ && rgba && width <= kMaxPackedSide && height <= kMaxPackedSide && placeInPage(width, height, entry)) {
        // The image inside a border of its own edge texels.
        const int bw = width + 2, bh = height + 2;
        std::vector<uint8_t> bordered(static_cast<size_t>(bw) * bh * 4);
        for (int y = 0; y < bh; ++y) {
            const int sy = std::clamp(y - 1, 0, height - 1);
            for (int x = 0; x < bw; ++x) {
                const int sx = std::clamp(x - 1, 0, width - 1);
                std::memcpy(&bordered[(static_cast<size_t>(y) * bw + x) * 4],
                            rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4);
            }
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, entry.gl);
        glTexSubImage2D(GL_TEXTURE_2D, 0, entry.slot.x, entry.slot.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                        bordered.data());
        entry.u0 = static_cast<float>(entry.slot.x + 1) / kPageSize;
        entry.v0 = static_cast<float>(entry.slot.y + 1) / kPageSize;
        entry.du = static_cast<float>(width) / kPageSize;
        entry.dv = static_cast<float>(height) / kPageSize;
    } else {
        entry = TextureEntry{};
        entry.gl = makeGlTexture(width, height, rgba);
    }
    checkErrors("createTexture");
    const TextureId id = nextTexture_++;
    textures_[id] = entry;
    return id;
}

void GlesGraphicsDevice::releaseTexture(const TextureEntry& entry) {
    if (entry.page < 0) {
        if (entry.gl) glDeleteTextures(1, &entry.gl);
        return;
    }
    pages_[static_cast<size_t>(entry.page)].freeSlots.push_back(entry.slot);
}

void GlesGraphicsDevice::deleteTexture(TextureId id) {
    auto found = textures_.find(id);
    if (found == textures_.end()) return;
    // A draw recorded this frame may still sample it, and GL would hand the
    // name (or a new image the slot) to the next new texture.
    if (!draws_.empty()) deferredReleases_.push_back(found->second);
    else releaseTexture(found->second);
    textures_.erase(found);
}

const GlesGraphicsDevice::TextureEntry* GlesGraphicsDevice::boundTexture() const {
    auto found = textures_.find(state_.texture);
    return found == textures_.end() ? nullptr : &found->second;
}

void GlesGraphicsDevice::beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) {
    replay();
    frameStartMs_ = nowMs();
    frameStartDraws_ = getDrawCounters().drawCalls;
    frameBinds_ = 0;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesGraphicsDevice::endFrame() {
    replay();
    if (!statsLog_) {
        glFlush();
        return;
    }
    glFinish();
    ENGINE_LOGI("gles", "frame %ld: %ld draw calls, %d texture binds, %.3f ms drawing", frameNumber_++,
                getDrawCounters().drawCalls - frameStartDraws_, frameBinds_, nowMs() - frameStartMs_);
}

void GlesGraphicsDevice::useProgram(BuiltinProgram program) {
    state_.program = program;
}

void GlesGraphicsDevice::setMatrixUniforms(const Mat4& modelView, const Mat4& projection) {
    // Uniforms belong to a program: the matrix goes to the current one.
    mvps_[static_cast<int>(state_.program)] = projection * modelView;
}

void GlesGraphicsDevice::enableAttributes(bool position, bool color, bool texCoord) {
    state_.attribs[0] = position;
    state_.attribs[1] = color;
    state_.attribs[2] = texCoord;
}

void GlesGraphicsDevice::bindTexture(int unit, TextureId id) {
    // The built-in programs sample unit 0 only.
    if (unit == 0) state_.texture = id;
}

void GlesGraphicsDevice::setBlendFunc(const BlendFunc& blend) { state_.blend = blend; }

void GlesGraphicsDevice::setAttribPointer(VertexAttrib attrib, int components, const float* data,
                                          int vertexCount) {
    // Copied now: the caller's array need not outlive the call.
    Staged& s = staged_[static_cast<int>(attrib)];
    s.components = components;
    if (data && components > 0 && vertexCount > 0) s.data.assign(data, data + static_cast<size_t>(components) * vertexCount);
    else s.data.clear();
}

void GlesGraphicsDevice::addDraw(bool quads, uint32_t mode, int firstVertex, int count) {
    State s = state_;
    s.mvp = mvps_[static_cast<int>(s.program)];
    const TextureEntry* texture = boundTexture();
    s.texture = texture ? texture->gl : 0;
    if (quads) {
        s.attribs[0] = s.attribs[2] = true;
        s.attribs[1] = s.program == BuiltinProgram::PositionTextureColor;
    }
    if (merging_ && quads && !draws_.empty()) {
        Draw& last = draws_.back();
        if (last.quads && last.firstVertex + last.count * 4 == firstVertex && last.state == s) {
            last.count += count;
            return;
        }
    }
    draws_.push_back(Draw{s, quads, mode, firstVertex, count});
}

void GlesGraphicsDevice::moveIntoPage(int firstVertex) {
    const TextureEntry* texture = boundTexture();
    if (!texture || texture->page < 0) return;
    for (size_t i = static_cast<size_t>(firstVertex); i < frameVertices_.size(); ++i) {
        QuadVertex& v = frameVertices_[i];
        v.u = texture->u0 + v.u * texture->du;
        v.v = texture->v0 + v.v * texture->dv;
    }
}

void GlesGraphicsDevice::drawArrays(Primitive primitive, int first, int count) {
    if (count <= 0 || first < 0 || !ready_) return;
    const int firstVertex = static_cast<int>(frameVertices_.size());
    for (int k = first; k < first + count; ++k) {
        QuadVertex v{0, 0, 255, 255, 255, 255, 0, 0};
        auto read = [&](int attrib, int component) {
            const Staged& s = staged_[attrib];
            const size_t at = static_cast<size_t>(k) * s.components + component;
            return component < s.components && at < s.data.size() ? s.data[at] : 0.0f;
        };
        if (state_.attribs[0]) {
            v.x = read(0, 0);
            v.y = read(0, 1);
        }
        if (state_.attribs[1]) {
            v.r = toByte(read(1, 0));
            v.g = toByte(read(1, 1));
            v.b = toByte(read(1, 2));
            v.a = staged_[1].components >= 4 ? toByte(read(1, 3)) : 255;
        }
        if (state_.attribs[2]) {
            v.u = read(2, 0);
            v.v = read(2, 1);
        }
        frameVertices_.push_back(v);
    }
    moveIntoPage(firstVertex);
    // A four-vertex strip is a quad in strip order, so it can join its neighbours.
    if (merging_ && primitive == Primitive::TriangleStrip && count == 4) addDraw(true, 0, firstVertex, 1);
    else addDraw(false, primitive == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, firstVertex, count);
}

void GlesGraphicsDevice::drawQuads(const QuadVertex* vertices, int quadCount) {
    if (quadCount <= 0 || !vertices || !ready_) return;
    const int firstVertex = static_cast<int>(frameVertices_.size());
    frameVertices_.insert(frameVertices_.end(), vertices, vertices + static_cast<size_t>(quadCount) * 4);
    moveIntoPage(firstVertex);
    addDraw(true, 0, firstVertex, quadCount);
}

void GlesGraphicsDevice::pointAttributes(const State& s, int firstVertex) {
    const GLuint position = static_cast<GLuint>(VertexAttrib::Position);
    const GLuint color = static_cast<GLuint>(VertexAttrib::Color);
    const GLuint texCoord = static_cast<GLuint>(VertexAttrib::TexCoord);
    if (s.attribs[0])
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, kStride, offsetOf(firstVertex, offsetof(QuadVertex, x)));
    if (s.attribs[1])
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, offsetOf(firstVertex, offsetof(QuadVertex, r)));
    if (s.attribs[2])
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, kStride, offsetOf(firstVertex, offsetof(QuadVertex, u)));
}

void GlesGraphicsDevice::applyState(const State& s, bool& first, State& applied) {
    const Program& p = programs_[static_cast<int>(s.program)];
    const bool programChanged = first || s.program != applied.program;
    if (programChanged) glUseProgram(p.id);
    if (programChanged || std::memcmp(s.mvp.m, applied.mvp.m, sizeof s.mvp.m) != 0)
        glUniformMatrix4fv(p.matrixLocation, 1, GL_FALSE, s.mvp.m);
    if (first || s.texture != applied.texture) {
        glBindTexture(GL_TEXTURE_2D, s.texture);
        ++frameBinds_;
    }
    if (first || !(s.blend == applied.blend)) glBlendFunc(toGl(s.blend.src), toGl(s.blend.dst));
    for (int i = 0; i < 3; ++i) {
        if (!first && s.attribs[i] == applied.attribs[i]) continue;
        if (s.attribs[i]) glEnableVertexAttribArray(static_cast<GLuint>(i));
        else glDisableVertexAttribArray(static_cast<GLuint>(i));
    }
    applied = s;
    first = false;
}

void GlesGraphicsDevice::replay() {
    if (!draws_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Orphaned and refilled once a frame: the driver never waits on the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(QuadVertex)),
                     frameVertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        // A program without colour input still reads the attribute's constant value: white.
        glVertexAttrib4f(static_cast<GLuint>(VertexAttrib::Color), 1, 1, 1, 1);
        State applied;
        bool first = true;
        for (const Draw& d : draws_) {
            applyState(d.state, first, applied);
            if (!d.quads) {
                pointAttributes(d.state, d.firstVertex);
                glDrawArrays(d.mode, 0, d.count);
                countDraw(d.count);
                continue;
            }
            for (int done = 0; done < d.count;) {
                const int n = std::min(kMaxQuadsPerDraw, d.count - done);
                pointAttributes(d.state, d.firstVertex + done * 4);
                glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
                countDraw(n * 4);
                done += n;
            }
        }
        checkErrors("drawing a frame");
    }
    draws_.clear();
    frameVertices_.clear();
    for (const TextureEntry& entry : deferredReleases_) releaseTexture(entry);
    deferredReleases_.clear();
}

bool GlesGraphicsDevice::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    replay();
    checkErrors("drawing before a read");
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first; callers want the top row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

}  // namespace engine

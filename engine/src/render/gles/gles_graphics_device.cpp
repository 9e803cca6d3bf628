/*
 * Records draws as vertices in memory and hands them to OpenGL ES 2 in batches. The state setters
 * only note values; drawArrays and drawQuads append vertices, drop quads that cannot show, shift
 * texture coordinates into atlas pages and let addDraw extend the last batch or begin another.
 * replay uploads the vertices, issues the batches and then frees textures whose deletion had to
 * wait; beginFrame, endFrame and readPixels run it. Small images share pages, so draws of
 * different images can have equal state and merge. init must succeed before anything is drawn.
 */
#include "render/gles/gles_graphics_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "assets/image_decode.h"
#include "engine/log.h"
#include "render/gles/gles_shaders.h"

namespace engine {

namespace {

// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr int kMaxQuadsPerDraw = 16384;
// Limits the log lines of one device; errors past it are still counted.
constexpr int kMaxErrorsLogged = 20;
int processGlErrors = 0;  // main thread only, like all GL calls
// Images up to this size (texels a side) go into atlas pages of kPageSize.
constexpr int kMaxPackedSide = 128;
constexpr int kPageSize = 1024;
constexpr GLsizei kStride = static_cast<GLsizei>(sizeof(QuadVertex));

// With a vertex buffer bound, GL reads the pointer argument as a byte offset into that buffer, so
// the number is passed dressed as a pointer.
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

// Adding a half rounds to nearest: 0.5 gives 127.5, then 128. The clamp comes first, because
// converting an out-of-range float to uint8_t is undefined.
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

// Returns 0 on failure, a name GL never gives to a shader, so linkProgram can test for it.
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
    // Bindings take effect at the next link, so they must stand before glLinkProgram. Both
    // programs get the same slots, which lets pointAttributes serve either one.
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::Position), "a_position");
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::Color), "a_color");
    glBindAttribLocation(program, static_cast<GLuint>(VertexAttrib::TexCoord), "a_texCoord");
    glLinkProgram(program);
    // An attached shader is only flagged here; GL frees it when the program goes. Deleting now
    // means there is nothing to track later.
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

// The sampler is set to unit 0 once and for all, since a uniform stays with its program. The
// program is left in use, and both callers reset that afterwards.
bool GlesGraphicsDevice::makeProgram(Program& program, const char* vertexSource, const char* fragmentSource) {
    program.id = linkProgram(vertexSource, fragmentSource);
    if (!program.id) return false;
    program.matrixLocation = glGetUniformLocation(program.id, "u_MVPMatrix");
    program.samplerLocation = glGetUniformLocation(program.id, "u_texture");
    glUseProgram(program.id);
    glUniform1i(program.samplerLocation, 0);
    return true;
}

void GlesGraphicsDevice::makePlainProgram() {
    // Not on the way to the first frame: until it exists the coloured one draws everything.
    plainTried_ = true;
    // If it fails, plain_.id stays 0 and applyState keeps using the coloured program. plainTried_
    // is already set, so there is no retry in later frames.
    if (!makeProgram(plain_, shaders::kPositionTextureVertex, shaders::kPositionTextureFragment)) plain_ = Program{};
    glUseProgram(0);
    checkErrors("making the plain program");
}

GlesGraphicsDevice::~GlesGraphicsDevice() {
    // ready_ is set at the end of init, so a device that was never started makes no GL calls here.
    if (!ready_) return;
    for (auto& [id, entry] : textures_)
        if (entry.page < 0 && entry.gl) glDeleteTextures(1, &entry.gl);
    for (const TextureEntry& entry : deferredReleases_)
        if (entry.page < 0 && entry.gl) glDeleteTextures(1, &entry.gl);
    // An entry with page >= 0 only borrows the page's GL name. The loops above skip those, and
    // each page texture is deleted here once.
    for (Page& page : pages_) glDeleteTextures(1, &page.gl);
    for (Program* p : {&coloured_, &plain_})
        if (p->id) glDeleteProgram(p->id);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

// Equal states may share one GL draw. The matrix is compared by bytes, so 0.0 and -0.0 count as
// different; that costs an extra draw at worst and never a wrong picture.
bool GlesGraphicsDevice::State::operator==(const State& o) const {
    return texture == o.texture && blend == o.blend && std::memcmp(mvp.m, o.mvp.m, sizeof mvp.m) == 0;
}

bool GlesGraphicsDevice::init() {
    // One GL program serves both built-in ones: without per-vertex colour a
    // vertex is white, and white times the texture is the texture. So links
    // and sprites can share a draw, and start-up compiles one program.
    if (!makeProgram(coloured_, shaders::kPositionTextureColorVertex, shaders::kPositionTextureColorFragment))
        return false;
    glUseProgram(0);
    // Images larger than this device can hold are refused before decoding.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // The limit is only lowered here, never raised, so a stricter one set earlier stays.
    if (maxSide > 0 && maxSide < imageSideLimit()) setImageSideLimit(maxSide);

    // Strip order, (0, 1, 2) then (2, 1, 3): a merged band is the very
    // triangles that its own four-vertex strip would have made.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    // Quad 1 gets 4, 5, 6, 6, 5, 7. The last quad starts at 65532 and ends at 65535, the largest
    // value an index of 16 bits can hold.
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base;
        i[1] = base + 1;
        i[2] = base + 2;
        i[3] = base + 2;
        i[4] = base + 1;
        i[5] = base + 3;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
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
    // Merging, atlas and lean drawing are on unless their variable is exactly 0; the statistics
    // are off unless theirs is exactly 1.
    merging_ = !envIs("ENGINE_GL_MERGE", "0");
    atlas_ = !envIs("ENGINE_GL_ATLAS", "0");
    lean_ = !envIs("ENGINE_GL_LEAN", "0");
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
    // One glGetError call returns one recorded flag, so it is repeated until none is left.
    // Otherwise an old error would be blamed on a later place.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (glErrors_ < kMaxErrorsLogged) ENGINE_LOGE("gles", "GL error 0x%x in %s", error, where);
        ++glErrors_;
        ++processGlErrors;
    }
}

namespace {

// With null pixels the storage is allocated but its content is undefined, as for a new page. The
// new texture stays bound to unit 0, so replay cannot rely on bindings from before.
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
        // A place may have up to twice the wanted area: a request of 34 x 34, or 1156 texels,
        // accepts a freed one of up to 2312.
        if (f.w >= w && f.h >= h && f.w * f.h <= 2 * w * h) {
            // Copied before the erase, which makes the reference f invalid. The slot takes the new
            // size, so a later release offers only that much.
            slot = Slot{f.x, f.y, w, h};
            page.freeSlots.erase(page.freeSlots.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    for (Shelf& shelf : page.shelves) {
        // Height 34 accepts shelves from 34 to 44 high (34 + 8 + 2), so images of similar height
        // share a row and low ones do not use up tall shelves.
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.nextX + w <= kPageSize) {
            slot = Slot{shelf.nextX, shelf.y, w, h};
            shelf.nextX += w;
            return true;
        }
    }
    // Shelves are stacked downwards and never removed. False means that the page has no room for
    // this size, and placeInPage goes on to the next.
    if (page.nextY + h > kPageSize) return false;
    page.shelves.push_back(Shelf{page.nextY, h, w});
    slot = Slot{0, page.nextY, w, h};
    page.nextY += h;
    return true;
}

bool GlesGraphicsDevice::placeInPage(int w, int h, TextureEntry& entry) {
    // The extra two texels each way are the border. The largest packed image needs 130 x 130,
    // which a new page of 1024 can hold.
    const int bw = w + 2, bh = h + 2;
    size_t p = 0;
    while (p < pages_.size() && !allocate(pages_[p], bw, bh, entry.slot)) ++p;
    if (p == pages_.size()) {
        Page page;
        page.gl = makeGlTexture(kPageSize, kPageSize, nullptr);
        pages_.push_back(std::move(page));
        if (!allocate(pages_.back(), bw, bh, entry.slot)) return false;
    }
    // Pages are appended and not removed before the destructor, so the index kept in the entry
    // stays valid.
    entry.page = static_cast<int>(p);
    entry.gl = pages_[p].gl;
    return true;
}

namespace {

// The image inside a border of its own edge texels.
std::vector<uint8_t> withBorder(int width, int height, const uint8_t* rgba) {
    const int bw = width + 2, bh = height + 2;
    std::vector<uint8_t> bordered(static_cast<size_t>(bw) * bh * 4);
    for (int y = 0; y < bh; ++y) {
        // Rows 0 and 1 of the result both copy image row 0, and the last two both copy the last
        // one. Linear filtering at the image's edge then mixes in its own colour and not a
        // neighbour's.
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < bw; ++x) {
            const int sx = std::clamp(x - 1, 0, width - 1);
            std::memcpy(&bordered[(static_cast<size_t>(y) * bw + x) * 4],
                        rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4);
        }
    }
    return bordered;
}

}  // namespace

// bordered must hold (width + 2) x (height + 2) RGBA texels, as withBorder makes them; width and
// height are those of the bare image.
bool GlesGraphicsDevice::packIntoPage(int width, int height, const std::vector<uint8_t>& bordered,
                                      TextureEntry& entry) {
    if (!placeInPage(width, height, entry)) return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, entry.gl);
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.slot.x, entry.slot.y, width + 2, height + 2, GL_RGBA, GL_UNSIGNED_BYTE,
                    bordered.data());
    // The offset of 1 skips the border. An image 32 wide in a slot at x 0 gets u0 = 1/1024 and du
    // = 32/1024, so u = 1 lands on 33/1024, its right edge.
    entry.u0 = static_cast<float>(entry.slot.x + 1) / kPageSize;
    entry.v0 = static_cast<float>(entry.slot.y + 1) / kPageSize;
    entry.du = static_cast<float>(width) / kPageSize;
    entry.dv = static_cast<float>(height) / kPageSize;
    return true;
}

TextureId GlesGraphicsDevice::createTexture(int width, int height, const uint8_t* rgba) {
    const TextureId id = nextTexture_++;
    TextureEntry entry;
    bool opaque = rgba != nullptr;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255. A texture
    // created without pixels never counts as opaque, as its content is unknown.
    for (size_t i = 3; opaque && i < static_cast<size_t>(width) * height * 4; i += 4) opaque = rgba[i] == 255;
    const bool packable = atlas_ && rgba && width <= kMaxPackedSide && height <= kMaxPackedSide;
    if (packable && frameNumber_ == 0) {
        // A new page is 4 MB for the driver to clear, more than the first
        // frame's few small images cost on their own: they join a page when
        // the next frame begins.
        entry.gl = makeGlTexture(width, height, rgba);
        early_.push_back(EarlyTexture{id, width, height, withBorder(width, height, rgba)});
    } else if (!packable || !packIntoPage(width, height, withBorder(width, height, rgba), entry)) {
        // Clears what a failed attempt may have left, so that page marks the entry as owner of its
        // own GL texture.
        entry = TextureEntry{};
        entry.gl = makeGlTexture(width, height, rgba);
    }
    entry.opaque = opaque;
    checkErrors("createTexture");
    textures_[id] = entry;
    return id;
}

void GlesGraphicsDevice::packEarlyTextures() {
    // In the order they were made: the page holds them as if they had gone there at once.
    for (const EarlyTexture& early : early_) {
        // The TextureId stays the same while the GL name and coordinates behind it change. This
        // must follow the replay in beginFrame, because a recorded draw holds the old name and
        // vertices made for it.
        auto found = textures_.find(early.id);
        if (found == textures_.end()) continue;
        TextureEntry packed = found->second;
        // If no place is found, the image simply keeps its own texture.
        if (!packIntoPage(early.width, early.height, early.bordered, packed)) continue;
        glDeleteTextures(1, &found->second.gl);
        found->second = packed;
    }
    early_.clear();
    checkErrors("moving textures into a page");
}

// A texture of its own is deleted, while a packed one only gives its slot back. The old texels
// stay in the page until another image is written over them.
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
    // Without this, the bordered copy of a deleted early image would stay in memory until the
    // first pages are filled.
    std::erase_if(early_, [id](const EarlyTexture& early) { return early.id == id; });
    // A draw recorded this frame may still sample it, and GL would hand the
    // name (or a new image the slot) to the next new texture.
    if (!draws_.empty())
        deferredReleases_.push_back(found->second);
    else
        releaseTexture(found->second);
    textures_.erase(found);
}

// Null when nothing is bound or the bound id has been deleted; addDraw then records GL texture 0.
const GlesGraphicsDevice::TextureEntry* GlesGraphicsDevice::boundTexture() const {
    auto found = textures_.find(state_.texture);
    return found == textures_.end() ? nullptr : &found->second;
}

void GlesGraphicsDevice::beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) {
    // Anything recorded since the last endFrame goes out first; otherwise it would be drawn later,
    // on top of this frame's clear. The moving of early textures below also needs an empty draw
    // list.
    replay();
    // At most one frame in flight: a software rasterizer drawing offscreen
    // never makes a frame wait, and every frame queued ahead holds its own
    // copy of the frame's work (llvmpipe: some 18 MB on the map). This frame's
    // updates already ran beside the last frame's drawing.
    if (frameNumber_ > 0 && waitEachFrame_) glFinish();
    if (!plainTried_ && frameNumber_ > 0) makePlainProgram();
    if (!early_.empty() && frameNumber_ > 0) packEarlyTextures();
    frameStartMs_ = nowMs();
    frameStartDraws_ = getDrawCounters().drawCalls;
    frameBinds_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glViewport(0, 0, pixelWidth, pixelHeight);
    // Without a setViewport call viewW_ is not positive and the whole surface is used.
    const bool bars = viewW_ > 0 && (viewW_ != pixelWidth || viewH_ != pixelHeight);
    if (bars) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom.
        const int glY = pixelHeight - viewY_ - viewH_;
        // The view's top edge is turned into a bottom one: a surface 1000 high with viewY_ 100 and
        // viewH_ 700 gives 200. glClear ignores the viewport, so the scissor is what keeps the
        // clear colour off the black bars.
        glViewport(viewX_, glY, viewW_, viewH_);
        glScissor(viewX_, glY, viewW_, viewH_);
        glEnable(GL_SCISSOR_TEST);
    }
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (bars) glDisable(GL_SCISSOR_TEST);
}

// Only stored, with y counted from the top; it takes effect at the next beginFrame.
void GlesGraphicsDevice::setViewport(int x, int y, int width, int height) {
    viewX_ = x;
    viewY_ = y;
    viewW_ = width;
    viewH_ = height;
}

void GlesGraphicsDevice::endFrame() {
    replay();
    const long frame = frameNumber_++;
    if (!statsLog_) {
        glFlush();
        return;
    }
    // Waits for the GPU, so that the logged time covers the drawing itself and not just the
    // issuing of commands.
    glFinish();
    ENGINE_LOGI("gles", "frame %ld: %ld draw calls, %d texture binds, %.3f ms drawing", frame,
                getDrawCounters().drawCalls - frameStartDraws_, frameBinds_, nowMs() - frameStartMs_);
}

void GlesGraphicsDevice::useProgram(BuiltinProgram program) { state_.program = program; }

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

void GlesGraphicsDevice::setAttribPointer(VertexAttrib attrib, int components, const float* data, int vertexCount) {
    // Copied now: the caller's array need not outlive the call.
    Staged& s = staged_[static_cast<int>(attrib)];
    // Null data or a count of zero empties the staged array, and drawArrays then reads zeros for
    // that input.
    s.components = components;
    if (data && components > 0 && vertexCount > 0)
        s.data.assign(data, data + static_cast<size_t>(components) * vertexCount);
    else
        s.data.clear();
}

// Call this right after appending: isOpaque and isWhite scan from firstVertex to the end of the
// buffer. count means quads when quads is true, else vertices.
void GlesGraphicsDevice::addDraw(bool quads, uint32_t mode, int firstVertex, int count) {
    State s;
    // A copy, so later matrix changes do not touch draws that are already recorded.
    s.mvp = mvps_[static_cast<int>(state_.program)];
    s.blend = state_.blend;
    const TextureEntry* texture = boundTexture();
    s.texture = texture ? texture->gl : 0;
    const bool opaque = isOpaque(firstVertex), white = isWhite(firstVertex);
    if (merging_ && quads && !draws_.empty()) {
        Draw& last = draws_.back();
        // The vertices must follow on directly: a batch from vertex 0 with 2 quads ends at 8, so a
        // quad at 8 makes it 3. Only the last batch is tried, which keeps the drawing order.
        if (last.quads && last.firstVertex + last.count * 4 == firstVertex && last.state == s) {
            last.count += count;
            last.opaque = last.opaque && opaque;  // blending is right for opaque quads too
            // One program draws the whole batch, so a single tinted quad sends all of it to the
            // coloured program.
            last.white = last.white && white;
            return;
        }
    }
    draws_.push_back(Draw{s, quads, opaque, white, mode, firstVertex, count});
}

bool GlesGraphicsDevice::isOpaque(int firstVertex) const {
    // Source alpha, one minus source alpha, with alpha 1 everywhere: the source as it is.
    const TextureEntry* texture = boundTexture();
    // The texture counts as much as the vertices: with alpha 255 in both, filtering and tinting
    // still give 1, and blending may be switched off.
    if (!texture || !texture->opaque || !(state_.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) return false;
    for (size_t i = static_cast<size_t>(firstVertex); i < frameVertices_.size(); ++i)
        if (frameVertices_[i].a != 255) return false;
    return true;
}

bool GlesGraphicsDevice::isWhite(int firstVertex) const {
    for (size_t i = static_cast<size_t>(firstVertex); i < frameVertices_.size(); ++i) {
        const QuadVertex& v = frameVertices_[i];
        // The AND is 255 only if all four bytes are 255; a single 254 clears the lowest bit.
        if ((v.r & v.g & v.b & v.a) != 255) return false;
    }
    return true;
}

// Reads exactly four vertices, with positions and colours final. It may keep a quad that shows
// nothing but must not drop one that shows something.
bool GlesGraphicsDevice::drawsNothing(const QuadVertex* v) const {
    if (!lean_) return false;
    // With source alpha as the source factor, alpha 0 everywhere adds nothing
    // where the destination factor leaves the frame as it is.
    const BlendFunc& b = state_.blend;
    if (b.src == BlendFactor::SrcAlpha && (b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha) &&
        v[0].a == 0 && v[1].a == 0 && v[2].a == 0 && v[3].a == 0)
        return true;
    // Wholly beyond one edge of the view: no fragment (and no clipping work).
    const float* m = mvps_[static_cast<int>(state_.program)].m;
    int left = 0, right = 0, below = 0, above = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = m[0] * v[i].x + m[4] * v[i].y + m[12];
        const float y = m[1] * v[i].x + m[5] * v[i].y + m[13];
        const float w = m[3] * v[i].x + m[7] * v[i].y + m[15];
        // At w of zero or less the edge tests below do not hold, so the quad is kept and left to
        // GL's clipping.
        if (!(w > 0)) return false;
        left += x < -w;
        right += x > w;
        below += y < -w;
        above += y > w;
    }
    // All four corners must be beyond the same edge. With two off the left and two above, the quad
    // might still cross the view, so it is kept.
    return left == 4 || right == 4 || below == 4 || above == 4;
}

// Closes the gaps in place and returns how many quads are left. With A, B, C and B dropped, C
// moves from offset 8 to 4 and the result is 2. The range must be the end of the buffer, because
// the resize cuts off what follows.
int GlesGraphicsDevice::dropQuadsThatDrawNothing(int firstVertex, int quadCount) {
    size_t kept = static_cast<size_t>(firstVertex);
    for (int q = 0; q < quadCount; ++q) {
        const size_t at = static_cast<size_t>(firstVertex) + static_cast<size_t>(q) * 4;
        if (drawsNothing(&frameVertices_[at])) continue;
        if (kept != at) std::copy(&frameVertices_[at], &frameVertices_[at] + 4, &frameVertices_[kept]);
        kept += 4;
    }
    frameVertices_.resize(kept);
    return static_cast<int>((kept - static_cast<size_t>(firstVertex)) / 4);
}

void GlesGraphicsDevice::whitenWithoutColour(int firstVertex) {
    // Vertices are white unless the colour program reads a colour array:
    // the other program has no colour input, and a disabled array reads white.
    if (state_.program == BuiltinProgram::PositionTextureColor && state_.attribs[1]) return;
    for (size_t i = static_cast<size_t>(firstVertex); i < frameVertices_.size(); ++i) {
        QuadVertex& v = frameVertices_[i];
        v.r = v.g = v.b = v.a = 255;
    }
}

// Maps 0 to 1 across the image onto its place in the page. Run it once per vertex and before any
// other texture is bound, as it changes the coordinates in place.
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
        // Reads one component of vertex k from the tightly packed staged array: with 2 components,
        // vertex 3 has its second at index 7. A missing component or a short array gives 0.
        auto read = [&](int attrib, int component) {
            const Staged& s = staged_[attrib];
            const size_t at = static_cast<size_t>(k) * s.components + component;
            return component < s.components && at < s.data.size() ? s.data[at] : 0.0f;
        };
        if (state_.attribs[0]) {
            v.x = read(0, 0);
            v.y = read(0, 1);
        }
        if (state_.attribs[1] && state_.program == BuiltinProgram::PositionTextureColor) {
            v.r = toByte(read(1, 0));
            v.g = toByte(read(1, 1));
            v.b = toByte(read(1, 2));
            // A colour array of three components has no alpha, so the vertex is made solid, as GL
            // would do.
            v.a = staged_[1].components >= 4 ? toByte(read(1, 3)) : 255;
        }
        if (state_.attribs[2]) {
            v.u = read(2, 0);
            v.v = read(2, 1);
        }
        frameVertices_.push_back(v);
    }
    // A four-vertex strip is a quad in strip order, so it can join its neighbours.
    const bool quad = primitive == Primitive::TriangleStrip && count == 4;
    // A dropped quad has also lost its vertices by now, so the next quad still follows on from the
    // last batch.
    if (quad && dropQuadsThatDrawNothing(firstVertex, 1) == 0) return;
    moveIntoPage(firstVertex);
    if (merging_ && quad)
        addDraw(true, 0, firstVertex, 1);
    else
        addDraw(false, primitive == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, firstVertex, count);
}

void GlesGraphicsDevice::drawQuads(const QuadVertex* vertices, int quadCount) {
    if (quadCount <= 0 || !vertices || !ready_) return;
    const int firstVertex = static_cast<int>(frameVertices_.size());
    frameVertices_.insert(frameVertices_.end(), vertices, vertices + static_cast<size_t>(quadCount) * 4);
    // Quads always feed all three inputs of the program they are drawn with.
    if (state_.program == BuiltinProgram::PositionTexture) whitenWithoutColour(firstVertex);
    // Comes after the whitening, since the test reads alpha, and before addDraw, which must get
    // the number of quads that are left.
    const int visible = dropQuadsThatDrawNothing(firstVertex, quadCount);
    if (visible == 0) return;
    moveIntoPage(firstVertex);
    addDraw(true, 0, firstVertex, visible);
}

// GLES2 has no base vertex for indexed draws, so the start goes into the pointers and the shared
// indices begin at 0 each time. vertexBuffer_ must be bound.
void GlesGraphicsDevice::pointAttributes(int firstVertex) {
    // Every vertex carries all three inputs (absent ones as the constants GL would read).
    glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::Position), 2, GL_FLOAT, GL_FALSE, kStride,
                          offsetOf(firstVertex, offsetof(QuadVertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::Color), 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          offsetOf(firstVertex, offsetof(QuadVertex, r)));
    glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::TexCoord), 2, GL_FLOAT, GL_FALSE, kStride,
                          offsetOf(firstVertex, offsetof(QuadVertex, u)));
}

void GlesGraphicsDevice::applyBlending(bool on, bool& first, bool& applied) {
    if (!first && on == applied) return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    applied = on;
}

void GlesGraphicsDevice::applyState(const Draw& d, bool& first, State& applied, Program*& program) {
    const State& s = d.state;
    // White vertices leave the texture's colour as it is, so the plain program gives the same
    // picture without the colour input.
    Program* wanted = d.white && lean_ && plain_.id ? &plain_ : &coloured_;
    if (wanted != program) {
        glUseProgram(wanted->id);
        program = wanted;
    }
    // Each program keeps its own matrix uniform.
    if (!wanted->loadedValid || std::memcmp(s.mvp.m, wanted->loaded.m, sizeof s.mvp.m) != 0) {
        // The cached matrix holds across frames because GL keeps uniforms in the program. Texture
        // and blend function are remembered only within one replay, as other calls bind textures
        // in between.
        glUniformMatrix4fv(wanted->matrixLocation, 1, GL_FALSE, s.mvp.m);
        wanted->loaded = s.mvp;
        wanted->loadedValid = true;
    }
    if (first || s.texture != applied.texture) {
        glBindTexture(GL_TEXTURE_2D, s.texture);
        ++frameBinds_;
    }
    if (first || !(s.blend == applied.blend)) glBlendFunc(toGl(s.blend.src), toGl(s.blend.dst));
    applied = s;
    first = false;
}

// Issues the recorded draws in order, empties the lists and only then releases textures. Released
// earlier, a slot or GL name could pass to a new image while draws still refer to the old one.
void GlesGraphicsDevice::replay() {
    if (!draws_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Orphaned and refilled once a frame: the driver never waits on the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(QuadVertex)),
                     frameVertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glActiveTexture(GL_TEXTURE0);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        Program* program = nullptr;
        State applied;
        bool first = true, firstBlend = true, blending = true;
        for (const Draw& d : draws_) {
            applyBlending(!d.opaque || !lean_, firstBlend, blending);
            applyState(d, first, applied, program);
            if (!d.quads) {
                pointAttributes(d.firstVertex);
                // Starts at 0 because the pointers already begin at the draw's first vertex.
                glDrawArrays(d.mode, 0, d.count);
                countDraw(d.count);
                continue;
            }
            for (int done = 0; done < d.count;) {
                // A batch of 20000 quads goes out as 16384 and then 3616, the second with its
                // pointers moved on by 65536 vertices, as the indices cannot reach further.
                const int n = std::min(kMaxQuadsPerDraw, d.count - done);
                pointAttributes(d.firstVertex + done * 4);
                // One quad as the strip it is; software rasterizers spot its rectangle so.
                if (n == 1)
                    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
                else
                    glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
                countDraw(n * 4);
                done += n;
            }
        }
        // An opaque draw may have left blending off, and code outside the replay expects it on.
        glEnable(GL_BLEND);
        if (errorCheckEvery_ > 0 && frameNumber_ % errorCheckEvery_ == 0) checkErrors("drawing a frame");
    }
    // Runs without draws too, so that deferred textures are not held back by an empty frame.
    draws_.clear();
    frameVertices_.clear();
    for (const TextureEntry& entry : deferredReleases_) releaseTexture(entry);
    deferredReleases_.clear();
}

// Reads from the lower left corner of the current framebuffer. False means an empty size or a GL
// error during the read, and the pixels should not be used then.
bool GlesGraphicsDevice::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    replay();
    // Empties GL's error flags, so that the check after glReadPixels speaks for the read alone.
    checkErrors("drawing before a read");
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first; callers want the top row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while the middle
    // row stays where it is.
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

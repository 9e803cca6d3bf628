#include "render/gles/gles_graphics_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/log.h"
#include "render/gles/gles_shaders.h"

namespace engine {

namespace {

// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr int kMaxQuadsPerDraw = 16384;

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
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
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

    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Vertices come bottom left, bottom right, top left, top right.
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base; i[1] = base + 1; i[2] = base + 2;
        i[3] = base + 3; i[4] = base + 2; i[5] = base + 1;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glGenBuffers(1, &vertexBuffer_);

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
    ready_ = true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ENGINE_LOGI("gles", "drawing with %s (%s)", renderer ? renderer : "?", version ? version : "?");
    return true;
}

TextureId GlesGraphicsDevice::createTexture(int width, int height, const uint8_t* rgba) {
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

void GlesGraphicsDevice::deleteTexture(TextureId id) {
    GLuint gl = id;
    if (gl) glDeleteTextures(1, &gl);
}

void GlesGraphicsDevice::setViewport(int x, int y, int width, int height) {
    viewX_ = x;
    viewY_ = y;
    viewW_ = width;
    viewH_ = height;
}

void GlesGraphicsDevice::beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) {
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glViewport(0, 0, pixelWidth, pixelHeight);
    const bool bars = viewW_ > 0 && (viewW_ != pixelWidth || viewH_ != pixelHeight);
    if (bars) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom.
        const int glY = pixelHeight - viewY_ - viewH_;
        glViewport(viewX_, glY, viewW_, viewH_);
        glScissor(viewX_, glY, viewW_, viewH_);
        glEnable(GL_SCISSOR_TEST);
    }
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (bars) glDisable(GL_SCISSOR_TEST);
}

void GlesGraphicsDevice::endFrame() { glFlush(); }

void GlesGraphicsDevice::useProgram(BuiltinProgram program) {
    currentProgram_ = program;
    programBound_ = true;
    glUseProgram(current().id);
}

void GlesGraphicsDevice::setMatrixUniforms(const Mat4& modelView, const Mat4& projection) {
    if (!programBound_) useProgram(currentProgram_);
    Mat4 mvp = projection * modelView;
    glUniformMatrix4fv(current().matrixLocation, 1, GL_FALSE, mvp.m);
}

void GlesGraphicsDevice::enableAttributes(bool position, bool color, bool texCoord) {
    const bool wanted[3] = {position, color, texCoord};
    for (int i = 0; i < 3; ++i) {
        if (wanted[i]) glEnableVertexAttribArray(static_cast<GLuint>(i));
        else glDisableVertexAttribArray(static_cast<GLuint>(i));
        attribEnabled_[i] = wanted[i];
    }
    // A program without colour still reads the attribute's constant value: white.
    if (!color) glVertexAttrib4f(static_cast<GLuint>(VertexAttrib::Color), 1, 1, 1, 1);
}

void GlesGraphicsDevice::bindTexture(int unit, TextureId id) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
}

void GlesGraphicsDevice::setBlendFunc(const BlendFunc& blend) {
    glEnable(GL_BLEND);
    glBlendFunc(toGl(blend.src), toGl(blend.dst));
}

void GlesGraphicsDevice::setAttribPointer(VertexAttrib attrib, int components, const float* data, int) {
    // Client arrays: the data must stay alive until the draw call, as in GL.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(static_cast<GLuint>(attrib), components, GL_FLOAT, GL_FALSE, 0, data);
}

void GlesGraphicsDevice::drawArrays(Primitive primitive, int first, int count) {
    if (count <= 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArrays(primitive == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, first, count);
    countDraw(count);
}

void GlesGraphicsDevice::drawQuads(const QuadVertex* vertices, int quadCount) {
    if (quadCount <= 0 || !ready_) return;
    if (!programBound_) useProgram(currentProgram_);
    const bool hasColor = currentProgram_ == BuiltinProgram::PositionTextureColor;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (int done = 0; done < quadCount;) {
        int n = std::min(kMaxQuadsPerDraw, quadCount - done);
        // Orphan the buffer each time so the driver never waits on the last frame's draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(QuadVertex)) * n * 4, vertices + done * 4,
                     GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glEnableVertexAttribArray(static_cast<GLuint>(VertexAttrib::Position));
        glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::Position), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        if (hasColor) {
            glEnableVertexAttribArray(static_cast<GLuint>(VertexAttrib::Color));
            glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::Color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
        }
        glEnableVertexAttribArray(static_cast<GLuint>(VertexAttrib::TexCoord));
        glVertexAttribPointer(static_cast<GLuint>(VertexAttrib::TexCoord), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
        countDraw(n * 4);
        done += n;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Leave the attribute switches as the last enableAttributes call set them.
    for (int i = 0; i < 3; ++i) {
        if (attribEnabled_[i]) glEnableVertexAttribArray(static_cast<GLuint>(i));
        else glDisableVertexAttribArray(static_cast<GLuint>(i));
    }
}

bool GlesGraphicsDevice::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    while (glGetError() != GL_NO_ERROR) {
    }  // only the read's own error counts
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

// The reference for scripts/bench: SDL2 init, a 640 x 1136 window with a
// GLES2 context, one shader program, one 640 x 1136 texture upload, one
// quad, swap, quit. Logs its first frame the way the game does; with
// "--frames N" it draws N frames, each finished and timed.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Set before main runs, so the first-frame time below also counts SDL start-up, window and context
// creation, shader work and the texture upload.
const auto kStart = std::chrono::steady_clock::now();  // at static set-up, as the game takes it

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

GLuint shader(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // Draws one frame unless "--frames" comes first with a value after it. atoi turns text that is
    // not a number into 0, and the loop then draws nothing.
    int frames = argc > 2 && std::string_view(argv[1]) == "--frames" ? std::atoi(argv[2]) : 1;
    // Hints come before SDL_Init because the video driver reads them as it starts.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // The context attributes must be set before the window is created, since SDL picks the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 1136, SDL_WINDOW_OPENGL);
    // A failed window leaves the context null too, so the one test below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;

    GLuint program = glCreateProgram();
    // Clip corner (-1, -1) gets uv (0, 1) and (1, 1) gets (1, 0), so the first row of pixels lands
    // at the top of the window.
    glAttachShader(program, shader(GL_VERTEX_SHADER,
                                   "attribute vec2 a_position; varying vec2 v_uv;"
                                   "void main() { v_uv = vec2(a_position.x + 1.0, 1.0 - a_position.y) * 0.5;"
                                   " gl_Position = vec4(a_position, 0.0, 1.0); }"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; varying vec2 v_uv; uniform sampler2D u_texture;"
                                   "void main() { gl_FragColor = texture2D(u_texture, v_uv); }"));
    // A bound location takes effect only at the next link. The vertex set-up below relies on index
    // 0.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);

    std::vector<unsigned char> pixels(640 * 1136 * 4);
    // A cheap pattern that varies from byte to byte: index 4 gives 28 / 5 = 5, and index 183 gives
    // 256, which the cast wraps to 0.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 / 5);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps, and there are none here. GLES2 also needs edge
    // clamping for sizes that are not powers of two, such as 640 x 1136; without either the
    // texture samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 1136, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // With a buffer bound, the null pointer means offset 0 in it, and stride 0 means tightly
    // packed pairs.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glViewport(0, 0, 640, 1136);

    for (int frame = 0; frame < frames; ++frame) {
        const auto drawStart = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // glFinish makes the time include the GPU's work, not just the queuing of calls. The swap
        // stays outside the measured time, and a single-frame run skips the wait.
        if (frames > 1) {
            glFinish();
            std::printf("frame %d: 1 draw calls, 1 texture binds, %.3f ms drawing\n", frame, msSince(drawStart));
        }
        SDL_GL_SwapWindow(window);
        if (frame == 0) std::printf("first frame shown %.1f ms after start\n", msSince(kStart));
    }
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}

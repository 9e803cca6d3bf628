// The desktop window: an SDL2 window with an OpenGL ES 2.0 context, seen by
// the director as its View. Works under SDL_VIDEODRIVER=offscreen (EGL).
#pragma once

#include <functional>
#include <string>

#include "engine/view.h"

struct SDL_Window;

namespace engine {

class SdlView : public View {
public:
    /// Opens a `width` x `height` pixel window with a current GLES2 context; null (logged) on failure.
    static SdlView* create(const std::string& title, int width, int height);
    ~SdlView() override;

    Size getFrameSize() const override;
    void setFrameSize(float width, float height) override;
    /// Retitles the window too.
    void setTitle(const std::string& title) override;
    /// Runs the before-swap hook (screenshots), then swaps buffers.
    void present() override;
    /// Called in present() while the frame is still in the back buffer.
    void setBeforeSwap(std::function<void()> hook) { beforeSwap_ = std::move(hook); }
    /// Buffer swaps so far.
    uint64_t presentCount() const { return presents_; }
    /// Window coordinates (as mouse events report them) to drawable pixels.
    float pixelsPerWindowUnit() const;
    SDL_Window* window() const { return window_; }

private:
    SdlView() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::function<void()> beforeSwap_;
    uint64_t presents_ = 0;
};

}  // namespace engine

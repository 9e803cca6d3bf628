// SDL events as the engine hears them: the left mouse button as the one
// finger (pointer_input.h: presses on the bars dropped, drags held at the
// view's edge), the keys of key_table.h (Escape and Android's back as the
// back key), minimise/restore as background/foreground, a closed window as
// quit.
#pragma once

#include <cstdint>

#include "key_table.h"
#include "pointer_input.h"

union SDL_Event;

namespace engine {

class SdlView;

class SdlInput {
public:
    explicit SdlInput(SdlView& view) : view_(view) {}

    /// Handles every pending event; false once the window was closed.
    bool pump();
    /// Handles one event (tests feed their own).
    void handle(const SDL_Event& e);
    bool quitRequested() const { return quit_; }
    bool backgrounded() const { return backgrounded_; }

private:
    void handleWindowEvent(uint8_t event);
    SdlView& view_;
    PointerInput finger_;
    HeldKeys keys_;
    bool quit_ = false;
    bool backgrounded_ = false;
};

}  // namespace engine

// The desktop's clipboard: SDL's, which is the window system's (X11,
// Wayland); without one (SDL's offscreen driver) SDL keeps the text itself.
// There is no share sheet on the desktop.
#pragma once

#include "engine/clipboard.h"

namespace engine {

class SdlClipboard : public Clipboard {
public:
    /// False, logged, when SDL refuses the text.
    bool copyText(const std::string& text) override;
    /// At once: SDL reads the window system's clipboard.
    void readText(TextReader done) override;
};

}  // namespace engine

/*
 * Hands text to SDL's clipboard as a C string, so anything after an embedded null is dropped.
 */
#include "sdl_clipboard.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {

bool SdlClipboard::copyText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    ENGINE_LOGE("shell", "the clipboard refused the text: %s", SDL_GetError());
    return false;
}

}  // namespace engine

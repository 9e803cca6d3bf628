/*
 * Passes text between the game and SDL's clipboard, answering a read before readText returns.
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

void SdlClipboard::readText(TextReader done) {
    char* text = SDL_HasClipboardText() ? SDL_GetClipboardText() : nullptr;
    // Copied so that SDL's buffer is freed before the callback runs.
    const std::string copy = text ? text : "";
    SDL_free(text);
    done(!copy.empty(), copy);
}

}  // namespace engine

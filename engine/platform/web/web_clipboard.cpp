/*
 * Both methods hand the text to a JavaScript function, which returns 0 when its feature test fails
 * and 1 once the browser has been asked. True therefore means asked, not done: the promise settles
 * after the return.
 */
#include "web_clipboard.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_copy_text, (const char* text), {
    if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text))
        .catch(error => console.warn('the clipboard refused the text: ' + error));
    return 1;
});
// Closing the share sheet rejects the promise with AbortError; that is the player's choice, so it
// is not logged.
EM_JS(int, js_share_text, (const char* text), {
    if (!window.isSecureContext || typeof navigator.share !== 'function') return 0;
    const data = { text: UTF8ToString(text) };
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(error => {
        if (error.name !== 'AbortError') console.warn('sharing failed: ' + error);
    });
    return 1;
});
// clang-format on

}  // namespace

bool WebClipboard::copyText(const std::string& text) { return js_copy_text(text.c_str()) != 0; }

bool WebClipboard::shareText(const std::string& text) { return js_share_text(text.c_str()) != 0; }

}  // namespace engine::web

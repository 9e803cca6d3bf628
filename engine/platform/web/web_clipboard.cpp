/*
 * Bridges the engine's clipboard calls to the browser's promise-based ones. Copying and sharing
 * return at once, their result saying only that the browser was asked, not that it succeeded.
 * Reading sends a heap-allocated reader through JavaScript as a bare pointer, and it comes back
 * through the exported function with the text.
 */
#include "web_clipboard.h"

#include <emscripten.h>

#include <memory>
#include <utility>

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
// An AbortError, as when the player closes the share sheet, is no failure and is not logged.
EM_JS(int, js_share_text, (const char* text), {
    if (!window.isSecureContext || typeof navigator.share !== 'function') return 0;
    const data = { text: UTF8ToString(text) };
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(error => {
        if (error.name !== 'AbortError') console.warn('sharing failed: ' + error);
    });
    return 1;
});
EM_JS(int, js_can_share, (), {
    return window.isSecureContext && typeof navigator.share === 'function' ? 1 : 0;
});
// The text's copy is freed as soon as the reader returns, so it is valid only during that call. An
// empty clipboard is answered as not ok.
EM_JS(void, js_read_text, (void* reader), {
    const answer = (ok, text) => {
        const bytes = lengthBytesUTF8(text) + 1;
        const at = _malloc(bytes);
        stringToUTF8(text, at, bytes);
        _engine_web_clipboard_text(reader, ok ? 1 : 0, at);
        _free(at);
    };
    if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.readText) {
        // Deferred so that the reader runs after readText has returned, as it does when the
        // browser answers.
        setTimeout(() => answer(false, ''), 0);
        return;
    }
    navigator.clipboard.readText().then(text => answer(text.length > 0, text), error => {
        console.warn('the clipboard could not be read: ' + error);
        answer(false, '');
    });
});
// clang-format on

}  // namespace

// The page's answer to js_read_text: owns and ends the reader.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_clipboard_text(void* reader, int ok, const char* text) {
    // The reader is deleted here, so each read must be answered exactly once.
    std::unique_ptr<Clipboard::TextReader> done(static_cast<Clipboard::TextReader*>(reader));
    (*done)(ok != 0, ok ? text : "");
}

// Moved to the heap because the answer comes after this call's own argument is gone.
void WebClipboard::readText(TextReader done) { js_read_text(new TextReader(std::move(done))); }

bool WebClipboard::copyText(const std::string& text) { return js_copy_text(text.c_str()) != 0; }

bool WebClipboard::shareText(const std::string& text) { return js_share_text(text.c_str()) != 0; }

bool WebClipboard::canShare() const { return js_can_share() != 0; }

}  // namespace engine::web

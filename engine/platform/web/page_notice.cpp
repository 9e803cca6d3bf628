/*
 * Fills one reused page element with a message and an optional button. Each call clears the old
 * content first, so a new notice replaces the one before, and an empty text just hides the
 * element. Texts go in through textContent, so markup in them shows as plain characters.
 */
#include "page_notice.h"

#include <emscripten.h>

namespace engine::web {
namespace {

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_notice, (const char* textIn, int button, const char* labelIn, int cover), {
    let notice = document.getElementById('notice');
    if (!notice) {
        notice = document.createElement('div');
        notice.id = 'notice';
        document.body.appendChild(notice);
    }
    const text = UTF8ToString(textIn);
    notice.replaceChildren();
    notice.hidden = text === "";
    notice.classList.toggle('cover', !!cover);
    if (notice.hidden) return;
    const box = document.createElement('div');
    const line = document.createElement('p');
    line.textContent = text;
    box.appendChild(line);
    if (button) {
        const press = document.createElement('button');
        press.textContent = UTF8ToString(labelIn);
        // The numbers follow the order of NoticeButton: 2 is Reload, and the other nonzero value,
        // 1, is Close.
        press.onclick = button === 2 ? () => location.reload() : () => { notice.hidden = true; };
        box.appendChild(press);
    }
    notice.appendChild(box);
});
// clang-format on

}  // namespace

void showNotice(const std::string& text, NoticeButton button, const std::string& label, bool cover) {
    js_notice(text.c_str(), static_cast<int>(button), label.c_str(), cover ? 1 : 0);
}

void hideNotice() { js_notice("", 0, "", 0); }

}  // namespace engine::web

// The page's clipboard and share sheet: the browser's clipboard API and, where
// the browser has it, the Web Share API, both feature-detected and only in a
// secure context (a page served over the LAN by plain http has neither).
// Both answer later; a refusal then is logged to the console. Reading asks
// the browser, which may ask the player: the text comes between frames.
#pragma once

#include "engine/clipboard.h"

namespace engine::web {

class WebClipboard : public Clipboard {
public:
    /// False where the page has no clipboard API.
    bool copyText(const std::string& text) override;
    /// False where the page has no Web Share API, or it cannot share a text.
    bool shareText(const std::string& text) override;
    /// True in a secure page whose browser has the Web Share API.
    bool canShare() const override;
    /// Later, through the clipboard API; false where the page has none or the player refused.
    void readText(TextReader done) override;
};

}  // namespace engine::web

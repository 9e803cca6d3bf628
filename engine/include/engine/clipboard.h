// Clipboard: passing a text out of the game, onto the system's clipboard
// and, where the platform has one, to its share sheet; and reading back a
// text the player pasted there. The shell installs
// its own (SDL's clipboard on the desktop, the page's clipboard and Web
// Share APIs in the browser); a run without one (headless, tests, a Java
// host) keeps the text in memory, where a test reads it back.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// The installed clipboard (an in-memory one until a shell sets another).
    static Clipboard* getInstance();
    /// Installs `clipboard` (owned from now on; null restores a fresh in-memory one).
    static void setInstance(std::unique_ptr<Clipboard> clipboard);

    /// Puts `text` (UTF-8) on the clipboard; false when the platform refused it at once. A browser may also refuse
    /// later, which is logged.
    virtual bool copyText(const std::string& text) = 0;
    /// Offers `text` to the platform's share sheet; false where there is none, so nothing was offered.
    virtual bool shareText(const std::string& /*text*/) { return false; }
    /// Whether shareText can offer a text at all (a screen shows its Share button only then).
    virtual bool canShare() const { return false; }
    /// What the clipboard's text is handed to: false and "" when it holds none or the platform refused.
    using TextReader = std::function<void(bool ok, const std::string& text)>;
    /// Reads the clipboard's text into `done`, at once or, where the platform asks the player first (a browser),
    /// later on the main thread between frames.
    virtual void readText(TextReader done) { done(false, ""); }
};

/// The clipboard of a run without a system one: it keeps the latest text.
class MemoryClipboard : public Clipboard {
public:
    bool copyText(const std::string& text) override {
        text_ = text;
        return true;
    }
    void readText(TextReader done) override { done(!text_.empty(), text_); }
    /// The text copied last; empty before any.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine

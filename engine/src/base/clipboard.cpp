// The installed clipboard.
#include "engine/clipboard.h"

namespace engine {

namespace {

std::unique_ptr<Clipboard>& installedClipboard() {
    static std::unique_ptr<Clipboard> clipboard;
    return clipboard;
}

}  // namespace

// Without an installed clipboard, the first call makes an in-memory one and keeps it.
Clipboard* Clipboard::getInstance() {
    auto& clipboard = installedClipboard();
    if (!clipboard) clipboard = std::make_unique<MemoryClipboard>();
    return clipboard.get();
}

// Destroys the previous clipboard, so pointers from getInstance() go stale.
void Clipboard::setInstance(std::unique_ptr<Clipboard> clipboard) { installedClipboard() = std::move(clipboard); }

}  // namespace engine

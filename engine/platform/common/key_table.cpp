#include "key_table.h"

#include <algorithm>
#include <cctype>

#include "engine/event.h"

namespace engine {

namespace {

struct KeyRow {
    std::string_view name;
    bool command;  // Ctrl or Cmd held down
    int code;
};

constexpr KeyRow kKeys[] = {
    {"Escape", false, KEY_BACK},   {"AC Back", false, KEY_BACK}, {"Backspace", false, KEY_BACKSPACE},
    {"Delete", false, KEY_DELETE}, {"T", false, KEY_T},          {"U", false, KEY_U},
    {"Z", true, KEY_UNDO},
};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // One letter in either case ("t" in the browser, "T" in SDL); longer names as they are.
    if (a.size() == 1)
        return std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
    return a == b;
}

}  // namespace

int keyCodeForName(std::string_view name, bool commandHeld) {
    for (const KeyRow& row : kKeys) {
        // The command chords are letters; other keys come with or without a modifier held.
        const bool letter = row.name.size() == 1;
        if (sameName(row.name, name) && (!letter || row.command == commandHeld)) return row.code;
    }
    return KEY_NONE;
}

int HeldKeys::pressed(std::string_view name, bool commandHeld) {
    const int code = keyCodeForName(name, commandHeld);
    if (code == KEY_NONE) return code;
    std::erase_if(held_, [&](const auto& key) { return sameName(key.first, name); });
    held_.emplace_back(std::string(name), code);
    return code;
}

int HeldKeys::released(std::string_view name, bool commandHeld) {
    auto key = std::find_if(held_.begin(), held_.end(), [&](const auto& k) { return sameName(k.first, name); });
    if (key == held_.end()) return keyCodeForName(name, commandHeld);
    const int code = key->second;
    held_.erase(key);
    return code;
}

}  // namespace engine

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

// SDL's names, then the browser's where they differ ("Return" and "Enter", "Up" and "ArrowUp").
constexpr KeyRow kKeys[] = {
    {"Escape", false, KEY_BACK},
    {"AC Back", false, KEY_BACK},
    {"Backspace", false, KEY_BACKSPACE},
    {"Delete", false, KEY_DELETE},
    {"T", false, KEY_T},
    {"U", false, KEY_U},
    {"Z", true, KEY_UNDO},
    {"Tab", false, KEY_TAB},
    {"Return", false, KEY_ENTER},
    {"Enter", false, KEY_ENTER},
    {"Keypad Enter", false, KEY_ENTER},
    {"Space", false, KEY_SPACE},
    {" ", false, KEY_SPACE},
    {"Left", false, KEY_LEFT},
    {"ArrowLeft", false, KEY_LEFT},
    {"Right", false, KEY_RIGHT},
    {"ArrowRight", false, KEY_RIGHT},
    {"Up", false, KEY_UP},
    {"ArrowUp", false, KEY_UP},
    {"Down", false, KEY_DOWN},
    {"ArrowDown", false, KEY_DOWN},
};

// Tab and the arrows are the keys whose Shift means something.
bool takesShift(int code) {
    return code == KEY_TAB || code == KEY_LEFT || code == KEY_RIGHT || code == KEY_UP || code == KEY_DOWN;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // One letter in either case ("t" in the browser, "T" in SDL); longer names as they are.
    if (a.size() == 1)
        return std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
    return a == b;
}

}  // namespace

int keyCodeForName(std::string_view name, bool commandHeld, bool shiftHeld) {
    for (const KeyRow& row : kKeys) {
        // The command chords are letters; other keys come with or without a modifier held.
        const bool letter = row.name.size() == 1;
        if (!sameName(row.name, name) || (letter && row.command != commandHeld)) continue;
        return shiftHeld && takesShift(row.code) ? row.code | KEY_SHIFT : row.code;
    }
    return KEY_NONE;
}

bool keyRepeats(int code) {
    const int key = keyWithoutShift(code);
    return key == KEY_LEFT || key == KEY_RIGHT || key == KEY_UP || key == KEY_DOWN;
}

int HeldKeys::pressed(std::string_view name, bool commandHeld, bool shiftHeld) {
    const int code = keyCodeForName(name, commandHeld, shiftHeld);
    if (code == KEY_NONE) return code;
    std::erase_if(held_, [&](const auto& key) { return sameName(key.first, name); });
    held_.emplace_back(std::string(name), code);
    return code;
}

int HeldKeys::released(std::string_view name, bool commandHeld, bool shiftHeld) {
    auto key = std::find_if(held_.begin(), held_.end(), [&](const auto& k) { return sameName(k.first, name); });
    if (key == held_.end()) return keyCodeForName(name, commandHeld, shiftHeld);
    const int code = key->second;
    held_.erase(key);
    return code;
}

}  // namespace engine

// The shells' one key table, by the names SDL and the browser give keys:
// the back key, the editor's own keys, the undo chord, and the keys that
// stay with the platform.
#include <gtest/gtest.h>

#include <string>

#include "engine/event.h"
#include "key_table.h"

using namespace engine;

TEST(KeyTable, NamesFromTheDesktopAndTheBrowserGiveTheSameCodes) {
    struct Case {
        const char* name;
        bool command;
        int code;
    };
    const Case cases[] = {
        {"Escape", false, KEY_BACK},
        {"AC Back", false, KEY_BACK},  // SDL's name for Android's back
        {"Backspace", false, KEY_BACKSPACE},
        {"Delete", false, KEY_DELETE},
        {"T", false, KEY_T},  // SDL
        {"t", false, KEY_T},  // the browser
        {"u", false, KEY_U},
        {"z", true, KEY_UNDO},
        {"Z", true, KEY_UNDO},
        // A letter with Ctrl or Cmd is the platform's (a new tab, the page's source), and Z alone is nothing.
        {"t", true, KEY_NONE},
        {"U", true, KEY_NONE},
        {"z", false, KEY_NONE},
        // Keys that keep a modifier's meaning whatever is held.
        {"Escape", true, KEY_BACK},
        {"Backspace", true, KEY_BACKSPACE},
        // Not the game's: names that merely start alike, and the rest.
        {"Esc", false, KEY_NONE},
        {"Tab", false, KEY_NONE},
        {"Enter", false, KEY_NONE},
        {"", false, KEY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.command ? " with Ctrl" : ""));
        EXPECT_EQ(keyCodeForName(c.name, c.command), c.code);
    }
}

// A release delivers what its press did, whatever the modifiers are by then.
TEST(KeyTable, AReleaseDeliversTheCodeOfItsPress) {
    HeldKeys keys;
    EXPECT_EQ(keys.pressed("z", true), KEY_UNDO);
    EXPECT_EQ(keys.released("z", false), KEY_UNDO);  // Ctrl let go first
    EXPECT_EQ(keys.released("z", false), KEY_NONE);  // forgotten once released
    EXPECT_EQ(keys.pressed("t", false), KEY_T);
    EXPECT_EQ(keys.pressed("u", false), KEY_U);
    EXPECT_EQ(keys.released("T", true), KEY_T);           // a letter in either case, Ctrl pressed meanwhile
    EXPECT_EQ(keys.released("Escape", false), KEY_BACK);  // pressed before the game saw it
    EXPECT_EQ(keys.pressed("Tab", false), KEY_NONE);
    EXPECT_EQ(keys.released("Tab", false), KEY_NONE);
    EXPECT_EQ(keys.released("u", false), KEY_U);
}

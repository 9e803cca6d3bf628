// The shells' one key table, by the names SDL and the browser give keys:
// the back key, the editor's own keys, the undo chord, the keyboard's play
// (Tab, Enter, Space, the arrows, Shift on Tab and the arrows), and the keys
// that stay with the platform.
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
        // The keyboard's play, by SDL's names and the browser's.
        {"Tab", false, KEY_TAB},
        {"Return", false, KEY_ENTER},
        {"Enter", false, KEY_ENTER},
        {"Keypad Enter", false, KEY_ENTER},
        {"Space", false, KEY_SPACE},
        {" ", false, KEY_SPACE},
        {"Up", false, KEY_UP},
        {"ArrowUp", false, KEY_UP},
        {"Down", false, KEY_DOWN},
        {"ArrowDown", false, KEY_DOWN},
        {"Left", false, KEY_LEFT},
        {"ArrowLeft", false, KEY_LEFT},
        {"Right", false, KEY_RIGHT},
        {"ArrowRight", false, KEY_RIGHT},
        {" ", true, KEY_NONE},  // Ctrl+Space is the platform's
        // Not the game's: names that merely start alike, and the rest.
        {"Esc", false, KEY_NONE},
        {"Arrow", false, KEY_NONE},
        {"", false, KEY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.command ? " with Ctrl" : ""));
        EXPECT_EQ(keyCodeForName(c.name, c.command), c.code);
    }
}

// Shift rides on Tab and the arrows only; only the arrows repeat while held.
TEST(KeyTable, ShiftMarksTabAndTheArrowsAndTheArrowsRepeat) {
    EXPECT_EQ(keyCodeForName("Tab", false, true), KEY_TAB | KEY_SHIFT);
    EXPECT_EQ(keyCodeForName("ArrowLeft", false, true), KEY_LEFT | KEY_SHIFT);
    EXPECT_EQ(keyWithoutShift(KEY_DOWN | KEY_SHIFT), KEY_DOWN);
    EXPECT_EQ(keyCodeForName("Enter", false, true), KEY_ENTER);
    EXPECT_EQ(keyCodeForName("Escape", false, true), KEY_BACK);
    EXPECT_EQ(keyCodeForName("t", false, true), KEY_T);
    EXPECT_TRUE(keyRepeats(KEY_UP));
    EXPECT_TRUE(keyRepeats(KEY_RIGHT | KEY_SHIFT));
    EXPECT_FALSE(keyRepeats(KEY_TAB));
    EXPECT_FALSE(keyRepeats(KEY_ENTER));
    EXPECT_FALSE(keyRepeats(KEY_BACK));
    HeldKeys keys;
    EXPECT_EQ(keys.pressed("Tab", false, true), KEY_TAB | KEY_SHIFT);
    EXPECT_EQ(keys.released("Tab", false, false), KEY_TAB | KEY_SHIFT);  // Shift let go first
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
    EXPECT_EQ(keys.pressed("F1", false), KEY_NONE);
    EXPECT_EQ(keys.released("F1", false), KEY_NONE);
    EXPECT_EQ(keys.released("u", false), KEY_U);
}

// Keys pressed in the desktop's window reach the game as the shells' key
// table names them: Escape the back key, Backspace and Delete their own
// codes, Ctrl+Z the undo chord; a letter with Ctrl held and other keys not
// at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "shell_run_fixture.h"

using namespace engine;

namespace {

using SdlKeysTest = ShellRunTest;

// Listens on the running scene, then presses and releases keys, one a frame.
class KeyDriver : public InputDriver {
public:
    explicit KeyDriver(std::vector<std::string>& heard) : heard_(heard) {}
    void beforeFrame(uint64_t frame) override {
        frame_ = frame;
        if (frame == 1) {
            auto* keys = EventListenerKeyboard::create();
            keys->onKeyPressed = [this](int code) { heard_.push_back("down " + std::to_string(code)); };
            keys->onKeyReleased = [this](int code) { heard_.push_back("up " + std::to_string(code)); };
            Scene* scene = Director::getInstance()->getRunningScene();
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        }
        const SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_DELETE, SDLK_t, SDLK_z, SDLK_TAB};
        const Uint16 mods[] = {KMOD_NONE, KMOD_NONE, KMOD_NONE, KMOD_LCTRL, KMOD_LCTRL, KMOD_NONE};
        if (frame >= 2 && frame - 2 < std::size(keys)) {
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.keysym.sym = keys[frame - 2];
                e.key.keysym.mod = mods[frame - 2];
                SDL_PushEvent(&e);
            }
        }
    }
    bool finished() const override { return frame_ >= 10; }

private:
    std::vector<std::string>& heard_;
    uint64_t frame_ = 0;
};

TEST_F(SdlKeysTest, KeysArriveAsTheKeyTableNamesThem) {
    std::vector<std::string> heard;
    options.drivers.push_back(std::make_unique<KeyDriver>(heard));
    EXPECT_EQ(runDesktop(demoDescription(), options), 0);
    // Escape, Backspace, Delete, Ctrl+Z; Ctrl+T and Tab are heard as nothing.
    std::vector<std::string> expected;
    for (int code : {KEY_BACK, KEY_BACKSPACE, KEY_DELETE, KEY_UNDO})
        for (const char* way : {"down ", "up "}) expected.push_back(way + std::to_string(code));
    EXPECT_EQ(heard, expected);
}

}  // namespace

// The pause dialog's sound and music switches look different on and off: the
// off marks lie under the buttons, so the art has to let them show. Compared
// on the composited pixels of the recording device's draw list, not on the
// marks' visibility flags.
#include "dialogs/game_pause.h"
#include "draw_list_pixels.h"
#include "screen_fixture.h"

namespace {

class PauseSwitchPixels : public ScreenTest {
protected:
    // The pixels of the switch at `at` once the dialog has faded in with the given switches.
    std::vector<DrawListPixels::Rgb> switchPixels(bool soundOff, bool musicOff, const engine::Vec2& at) {
        TearDown();
        SetUp();
        // The store keeps "switched off" as true.
        seed({{"Sound", soundOff ? 1 : 0}, {"Music", musicOff ? 1 : 0}});
        auto* scene = engine::Scene::create();
        scene->addChild(GamePause::create());
        show(scene);
        run().stepSeconds(0.8f);
        DrawListPixels pixels;
        for (const char* file : {"btn_sound_on.png", "btn_sound_off.png", "btn_music_on.png", "btn_music_off.png"})
            EXPECT_TRUE(pixels.addImage(file)) << file;
        run().graphics().clear();
        run().step(1);
        return pixels.render(run().graphics().calls(), engine::Rect(at.x - 32, at.y - 32, 64, 64), 2);
    }
};

}  // namespace

TEST_F(PauseSwitchPixels, EachSwitchShowsItsOffState) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool sound;  // the sound switch, else the music one
    };
    for (const Case& c : {Case{"sound", {win.width / 2 - 45, win.height / 2 - 15}, true},
                          Case{"music", {win.width / 2 + 45, win.height / 2 - 15}, false}}) {
        SCOPED_TRACE(c.name);
        const auto on = switchPixels(false, false, c.at);
        const auto off = switchPixels(c.sound, !c.sound, c.at);
        // A player must see it at a glance: a good part of the switch changes clearly.
        EXPECT_GT(DrawListPixels::differingShare(on, off, 40), 0.15);
        // The other switch stays as it was.
        const engine::Vec2 other(win.width - c.at.x, c.at.y);
        const auto otherOn = switchPixels(false, false, other);
        EXPECT_EQ(DrawListPixels::differingShare(otherOn, switchPixels(c.sound, !c.sound, other), 1), 0);
    }
}

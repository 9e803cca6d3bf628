// The tags the host, the layouts and the tests rely on, pinned to their numbers.
#include <gtest/gtest.h>

#include "app/node_tags.h"

TEST(NodeTags, KeepTheirNumbers) {
    struct Case {
        const char* name;
        int tag, number;
    };
    for (const Case& c : {Case{"game layer", kGameLayerTag, 1000},
                          Case{"pause dialog", kPauseDialogTag, 1010},
                          Case{"answer dialog", kAnswerDialogTag, 1030},
                          Case{"button menu", kButtonMenuTag, 100},
                          Case{"answer button", kAnswerButtonTag, 101},
                          Case{"answer glow", kAnswerGlowTag, 300},
                          Case{"wiggle action", kWiggleActionTag, 200},
                          Case{"glow action", kGlowActionTag, 201},
                          Case{"answer label", kAnswerLabelTag, 10000},
                          Case{"done light", kDoneLightTag, 101},
                          Case{"ring glow", kRingGlowTag, 1},
                          Case{"lit star", kLitTag, 1},
                          Case{"star glow", kGlowTag, 2},
                          Case{"answer hand offset", kAnswerHandOffset, 1000},
                          Case{"dimmer", kDimmerTag, 10},
                          Case{"panel", kPanelTag, 20},
                          Case{"sound off", kSoundOffTag, 100},
                          Case{"music off", kMusicOffTag, 200},
                          Case{"unlock dialog", kUnlockDialogTag, 100},
                          Case{"spot stars", kSpotStarsTag, 100}}) {
        EXPECT_EQ(c.tag, c.number) << c.name;
    }
}

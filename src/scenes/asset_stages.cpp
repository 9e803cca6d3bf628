#include "scenes/asset_stages.h"

std::vector<engine::AssetStage> assetStages() {
    using namespace asset_stage;
    return {
        {kFirstScreen,
         {"home_bg.jpg", "home_logo.png", "warn_bg.png", "btn_warn_close.png", "warn_ok.png", "particleTexture.png",
          "particleX.png", "Designosaur-Regular.otf", "OliJo-Bold.ttf"}},
        {kHomePreload, {"game_bg.jpg", "warn_bg_big.png", "over_*", "sfx_*"}},
        {kMap, {"map_*", "line_blue.png", "line_grey.png"}},
        {kLevels, {"*"}},
        {kMusic, {"background.mp3"}},
    };
}

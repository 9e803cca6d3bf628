/*
 * Builds the table of download stages, each pairing a stage name with exact file names or '*'
 * patterns.
 */
#include "scenes/asset_stages.h"

std::vector<engine::AssetStage> assetStages() {
    using namespace asset_stage;
    // Entries overlap: game_bg.jpg is listed under kMap and also fits "game_*" under kLevelPlay,
    // while "*" fits every name. Keep the order when editing.
    return {
        {kFirstScreen,
         {"home_bg.jpg", "home_logo.png", "warn_bg.png", "btn_warn_close.png", "warn_ok.png", "particleTexture.png",
          "particleX.png", "Designosaur-Regular.otf", "OliJo-Bold.ttf"}},
        {kMap, {"map_*", "line_blue.png", "line_grey.png", "sfx_map_*", "game_bg.jpg"}},
        {kLevelPlay,
         {"game_*", "btn_done*", "line_white.png", "line_tip.png", "sfx_game_*", "pa_btn_resume.png",
          "over_btn_quit.png", "warn_bg_big.png", "btn_music_*", "btn_sound_*", "share.jpg", "share_ok.png",
          "btn_tips_buy.png", "help_hand.png"}},
        {kHomePreload, {"over_*", "sfx_*"}},
        {kLevels, {"*"}},
        {kMusic, {"background.mp3"}},
    };
}

#include "app/game_description.h"

#include <utility>

#include "app/asset_stages.h"
#include "app/autoplay_driver.h"
#include "engine/application.h"
#include "skies/sky_launch.h"

engine::AppDescription gameDescription() {
    engine::AppDescription app;
    app.name = SKY_NAME;
    app.version = SKY_VERSION;
    app.title = "Nolva Game";
    app.dataFolderName = "nolva-sky";
    app.hostActivityClass = "com/nolva/ex/GameActivity";
    app.start = [](void* env, void* thiz) { engine_start_entry(env, thiz); };
    app.firstImages = {"gfx/home_bg.jpg", "gfx/home_logo.png"};
    app.assetStages = assetStages();
    app.options = autoplayOptions();
    for (engine::AppOption& option : skies::skyOptions()) app.options.push_back(std::move(option));
    app.checkStart = skies::checkSkyStart;
    return app;
}

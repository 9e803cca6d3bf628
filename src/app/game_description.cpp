#include "app/game_description.h"

#include "app/autoplay_driver.h"
#include "engine/application.h"

#ifndef SKY_ASSET_ROOT
#define SKY_ASSET_ROOT "assets"
#endif

engine::AppDescription gameDescription() {
    engine::AppDescription app;
    app.title = "Nolva Game";
    app.dataFolderName = "nolva-sky";
    app.assetRoot = SKY_ASSET_ROOT;
    app.start = [](void* env, void* thiz) { engine_start_entry(env, thiz); };
    app.firstImages = {"gfx/home_bg.jpg", "gfx/home_logo.png"};
    return app;
}

void setupGame() { registerAutoplayDrivers(); }

#include "app/game_description.h"

#include <memory>
#include <utility>

#include "app/app_delegate.h"
#include "app/autoplay_driver.h"
#include "app/motion_option.h"
#include "app/start_router.h"
#include "scenes/asset_stages.h"

engine::AppDescription gameDescription() {
    engine::AppDescription app;
    app.name = SKY_NAME;
    app.version = SKY_VERSION;
    app.title = "Nolva Game";
    app.dataFolderName = "nolva-sky";
    app.hostActivityClass = "com/nolva/ex/GameActivity";
    // Where to start, shared by the options that fill it and the start entry, in every copy of the description.
    auto request = std::make_shared<start::Request>();
    app.start = [request](void* /*env*/, void* /*thiz*/) { startGame(request); };
    app.firstImages = {"gfx/home_bg.jpg", "gfx/home_logo.png"};
    app.assetStages = assetStages();
    app.options = autoplayOptions();
    for (engine::AppOption& option : start::options(request)) app.options.push_back(std::move(option));
    app.options.push_back(reducedMotionOption(request));
    app.checkStart = [request](std::string& why) { return start::checkStart(*request, why); };
    return app;
}

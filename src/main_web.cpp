// The browser build's entry point: the game in the page's canvas. The
// package preloaded by the page holds the art and sounds under /assets.
#include "engine/app_description.h"
#include "engine/application.h"
#include "web_shell.h"

int main() {
    engine::AppDescription app;
    app.title = "Nolva Game";
    app.dataFolderName = "nolva-sky";
    app.assetRoot = "/assets";
    app.start = [](void* env, void* thiz) { engine_start_entry(env, thiz); };
    engine::web::runWebShell(app);
    return 0;  // the browser runs the frames from here on
}

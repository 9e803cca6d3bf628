// The browser build's entry point: the game in the page's canvas. The
// page's loader writes the art and sounds under /assets (src/web/make_page.py).
#include "app/game_description.h"
#include "web_shell.h"

int main() {
    engine::AppDescription app = gameDescription();
    app.assetRoot = "/assets";
    engine::web::runWebShell(app);
    return 0;  // the browser runs the frames from here on
}

/*
 * Turns the page's list of stages into the file lookup's FileArrival and passes later arrivals on
 * to the game. installPageFiles has to run first: it registers the page's arrival callback and
 * fills the globals the other functions read. From then on an arrival goes from the page through
 * the exported function into the StagedArrival, and then to the waiting callbacks.
 */
#include "page_files.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web_input.h"

namespace engine::web {
namespace {

std::unique_ptr<StagedArrival> gFiles;
void (*gArrived)() = nullptr;
void (*gFirstThere)() = nullptr;

// The page's stages as lines: "=" or "+" (there) and the stage's name, then
// its files' paths, one a line; a malloc'ed copy, null when the page lists none.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(char*, js_page_stages, (), {
    if (!Module.stages) return 0;
    const text = Module.stages.map(s => (s.there ? '+' : '=') + s.name + '\n' + s.files.map(f => f + '\n').join("")).join("");
    Module.onStageArrived = index => _engine_web_stage_arrived(index);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, js_page_hold, (const char* stage), { if (Module.onHold) Module.onHold(UTF8ToString(stage)); });
// clang-format on

std::vector<StagedArrival::Stage> pageStages(const std::string& text) {
    // "=a\nx.png\n+b\n" gives stage a, not there, with x.png, and stage b, there, with no files; a
    // path ahead of the first stage line is dropped.
    std::vector<StagedArrival::Stage> stages;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // Without a last newline, end is npos and end + 1 would wrap to 0, reading the text again
        // for ever.
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && (line[0] == '=' || line[0] == '+'))
            stages.push_back(StagedArrival::Stage{line.substr(1), {}, line[0] == '+'});
        else if (!line.empty() && !stages.empty())
            stages.back().files.push_back(line);
    }
    return stages;
}

}  // namespace

StagedArrival* installPageFiles(void (*arrived)()) {
    char* listed = js_page_stages();
    if (!listed) return nullptr;
    gFiles = std::make_unique<StagedArrival>(pageStages(listed));
    std::free(listed);
    gArrived = arrived;
    // An empty stage name ends the hold and gives the input back.
    gFiles->onHold = [](const std::string& stage) {
        holdInput(!stage.empty());
        js_page_hold(stage.c_str());
    };
    FileArrival::setInstance(gFiles.get());
    return gFiles.get();
}

void whenFirstStageThere(void (*then)()) {
    if (!gFiles || gFiles->hasArrived(0))
        then();
    else
        gFirstThere = then;
}

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_stage_arrived(int index) {
    using namespace engine::web;
    if (!gFiles || index < 0) return;
    gFiles->arrived(static_cast<size_t>(index));
    if (gArrived) gArrived();
    // The exchange clears the callback before running it, so a repeated arrival cannot start it
    // twice.
    if (index == 0 && gFirstThere) std::exchange(gFirstThere, nullptr)();
}

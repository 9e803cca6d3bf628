#include "skies/sky_launch.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "app/asset_stages.h"
#include "app/home_page.h"
#include "engine/director.h"
#include "engine/file_arrival.h"
#include "engine/local_date.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "skies/civil_date.h"
#include "skies/sky_code.h"
#include "skies/sky_plays.h"

namespace skies {

namespace {

struct SkyRequest {
    enum class Kind { None, Sky, Daily, Editor } kind = Kind::None;
    std::string option;  // the option that asked, for a second one's refusal
    std::string code;    // Sky
    SkyLevel level;      // Sky: the code decoded
    CivilDate date;      // Daily
};

SkyRequest& request() {
    static SkyRequest pending;
    return pending;
}

// Takes the start for `option`, unless another option took it already.
bool claim(SkyRequest::Kind kind, const std::string& option, std::string& error) {
    if (request().kind != SkyRequest::Kind::None) {
        error = option + " cannot go with " + request().option + ": the game starts in one place";
        return false;
    }
    request().kind = kind;
    request().option = option;
    return true;
}

std::string trimmed(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    return text.substr(from, to - from);
}

bool takeSky(const std::string& value, std::string& error) {
    const std::string code = trimmed(value);
    const SkyDecoding decoded = decodeSkyCode(code);
    if (!decoded.ok) {
        error = "--sky: the code is refused: " + decoded.reason;
        return false;
    }
    if (!claim(SkyRequest::Kind::Sky, "--sky", error)) return false;
    request().code = code;
    request().level = decoded.level;
    return true;
}

bool takeDaily(const std::string& value, std::string& error) {
    CivilDate date;
    if (value.empty()) {
        // Read once, here: the sky's generator knows no clock.
        engine::LocalDate today;
        if (!engine::localDate(today)) {
            error = "--daily: the device's clock gives no date; name one (YYYY-MM-DD)";
            return false;
        }
        date = {today.year, today.month, today.day};
    } else if (!parseCivilDate(value, date)) {
        error = "--daily wants a date that exists, as YYYY-MM-DD, not \"" + value + "\"";
        return false;
    }
    if (!claim(SkyRequest::Kind::Daily, "--daily", error)) return false;
    request().date = date;
    return true;
}

bool takeEditor(const std::string&, std::string& error) { return claim(SkyRequest::Kind::Editor, "--editor", error); }

engine::AppOption option(std::string name, engine::AppOption::Value value, std::string valueName, std::string help,
                         bool (*take)(const std::string&, std::string&), std::string refusedWords,
                         std::string shortcut = "") {
    engine::AppOption o;
    o.name = std::move(name);
    o.value = value;
    o.valueName = std::move(valueName);
    o.help = std::move(help);
    // A refused option leaves no start asked for, also one an earlier option
    // asked for: a page then starts on the home page, as without them.
    o.take = [take](const std::string& value, std::string& error) {
        if (take(value, error)) return true;
        request() = SkyRequest{};
        return false;
    };
    // A link may open any of them; an installed page offers the named ones as shortcuts.
    o.fromPageAddress = true;
    o.refusedWords = std::move(refusedWords);
    o.shortcut = std::move(shortcut);
    return o;
}

}  // namespace

std::vector<engine::AppOption> skyOptions() {
    using Value = engine::AppOption::Value;
    return {
        option("--sky", Value::Required, "CODE", "starts in the sky of a code (a page: #sky=CODE)", takeSky,
               "This sky link is damaged. Ask for the link again."),
        option("--daily", Value::Optional, "DATE",
               "starts in the sky of a day, YYYY-MM-DD, today without one (a page: #daily)", takeDaily,
               "There is no sky for that day.", "Sky of the day"),
        option("--editor", Value::None, "", "starts in the sky editor (a page: #editor)", takeEditor, "", "Sky editor"),
    };
}

namespace {

// The place a request starts in, once every file it shows is there.
engine::Scene* startIn(const SkyRequest& asked) {
    HomePage::setUpUnseen();
    engine::Scene* scene = nullptr;
    switch (asked.kind) {
        case SkyRequest::Kind::Sky:
            ENGINE_LOGI("skies", "starting in the sky %s", asked.code.c_str());
            scene = sharedSkyScene(asked.code, asked.level);
            break;
        case SkyRequest::Kind::Daily:
            ENGINE_LOGI("skies", "starting in the sky of %s", formatCivilDate(asked.date).c_str());
            scene = dailySkyScene(asked.date);
            break;
        case SkyRequest::Kind::Editor:
            ENGINE_LOGI("skies", "starting in the sky editor");
            scene = skyEditorScene();
            break;
        case SkyRequest::Kind::None: break;
    }
    return scene ? scene : HomePage::createScene();
}

}  // namespace

engine::Scene* startScene() {
    const SkyRequest asked = std::exchange(request(), SkyRequest{});
    if (asked.kind == SkyRequest::Kind::None) return HomePage::createScene();
    // A sky and the editor show the levels' files, and the home page's set-up
    // preloads its own: a page may still be fetching them. Then the start is
    // an empty sky under the page's overlay of what is left, replaced once they
    // are there; everywhere else it is the place itself, at once.
    struct Start {
        bool launched = false;
        engine::Scene* scene = nullptr;
    };
    auto start = std::make_shared<Start>();
    engine::FileArrival::getInstance()->holdUntilThere(asset_stage::kLevels, [asked, start] {
        engine::Scene* scene = startIn(asked);
        if (!start->launched)
            start->scene = scene;
        else
            engine::Director::getInstance()->replaceScene(scene);
    });
    start->launched = true;
    return start->scene ? start->scene : engine::Scene::create();
}

void forgetSkyRequest() { request() = SkyRequest{}; }

}  // namespace skies

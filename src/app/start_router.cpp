#include "app/start_router.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "app/progress_options.h"
#include "engine/director.h"
#include "engine/file_arrival.h"
#include "engine/local_date.h"
#include "engine/log.h"
#include "engine/quoted_text.h"
#include "engine/scene.h"
#include "game/sky_plays.h"
#include "home/home_page.h"
#include "scenes/asset_stages.h"
#include "sky_codes/daily_sky.h"
#include "sky_codes/sky_code.h"
#include "sky_editor/sky_editor_scene.h"

namespace start {

namespace {

// Where "--daily" without a date reads today: the device's clock unless a test gave another.
TodaySource gToday;

}  // namespace

bool claim(Request& request, Request::Kind kind, const std::string& option, std::string& error) {
    if (request.kind != Request::Kind::None) {
        error = option + " cannot go with " + request.option + ": the game starts in one place";
        return false;
    }
    request.kind = kind;
    request.option = option;
    return true;
}

namespace {

std::string trimmed(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    return text.substr(from, to - from);
}

bool takeSky(Request& request, const std::string& value, std::string& error) {
    const std::string code = trimmed(value);
    // Decoded once, here: the play takes the decoded sky as it is.
    skies::SkyDecoding decoded = skies::decodeSkyCode(code);
    if (!decoded.ok) {
        error = "--sky: the code is refused: " + decoded.reason;
        return false;
    }
    if (!claim(request, Request::Kind::Sky, "--sky", error)) return false;
    request.code = code;
    request.sky = std::move(decoded.draft);
    return true;
}

bool takeDaily(Request& request, const std::string& value, std::string& error) {
    skies::CivilDate date;
    if (!value.empty() && !skies::parseCivilDate(value, date)) {
        error = "--daily wants a date that exists, as YYYY-MM-DD, not " + engine::quotedText(value);
        return false;
    }
    if (!claim(request, Request::Kind::Daily, "--daily", error)) return false;
    request.today = value.empty();
    request.date = date;
    return true;
}

// The day's sky, made before the start: a day the clock gives that has none (a year
// outside 1 to 9999) cannot start, and must never fall back to another place.
bool checkDaily(Request& asked, std::string& why) {
    if (asked.today) {
        // Read once, here: the sky's generator knows no clock.
        engine::LocalDate today;
        if (!(gToday ? gToday(today) : engine::localDate(today))) {
            why = "There is no sky for today: the device's clock gives no date";
            return false;
        }
        asked.date = {today.year, today.month, today.day};
        if (!skies::isValidDate(asked.date)) {
            why = "There is no sky for today: the device's clock says " + skies::formatCivilDate(asked.date);
            return false;
        }
    }
    asked.daily = skies::dailySky(asked.date);
    if (!asked.daily.ok) {
        why = "There is no sky for " + skies::formatCivilDate(asked.date) + ": " + asked.daily.reason;
        return false;
    }
    return true;
}

bool takeEditor(Request& request, const std::string&, std::string& error) {
    return claim(request, Request::Kind::Editor, "--editor", error);
}

bool takeTapToMove(Request& request, const std::string&, std::string&) {
    request.tapToMove = true;
    return true;
}

using TakeFn = bool (*)(Request& request, const std::string& value, std::string& error);

engine::AppOption option(const std::shared_ptr<Request>& request, std::string name, engine::AppOption::Value value,
                         std::string valueName, std::string help, TakeFn take, std::string refusedWords,
                         std::string shortcut = "") {
    engine::AppOption o;
    o.name = std::move(name);
    o.value = value;
    o.valueName = std::move(valueName);
    o.help = std::move(help);
    // A refused option leaves no start asked for, also one an earlier option
    // asked for: a page then starts on the home page, as without them.
    o.take = [request, take](const std::string& value, std::string& error) {
        if (take(*request, value, error)) return true;
        *request = Request{};
        return false;
    };
    // A link may open any of them; an installed page offers the named ones as shortcuts.
    o.fromPageAddress = true;
    o.refusedWords = std::move(refusedWords);
    o.shortcut = std::move(shortcut);
    return o;
}

}  // namespace

std::vector<engine::AppOption> options(const std::shared_ptr<Request>& request) {
    using Value = engine::AppOption::Value;
    std::vector<engine::AppOption> all = {
        option(request, "--sky", Value::Required, "CODE", "starts in the sky of a code (a page: #sky=CODE)", takeSky,
               "This sky link is damaged. Ask for the link again."),
        option(request, "--daily", Value::Optional, "DATE",
               "starts in the sky of a day, YYYY-MM-DD, today without one (a page: #daily)", takeDaily,
               "There is no sky for that day.", "Sky of the day"),
        option(request, "--editor", Value::None, "", "starts in the sky editor (a page: #editor)", takeEditor, "",
               "Sky editor"),
        option(request, "--tap-to-move", Value::None, "",
               "play without dragging: a tap picks a ring up, the next tap puts it down; remembered (a page: "
               "#tap-to-move)",
               takeTapToMove, "Play without dragging"),
    };
    for (engine::AppOption& o : progressOptions(request)) all.push_back(std::move(o));
    return all;
}

namespace {

// The place a request starts in, once every file it shows is there; null (logged) when it cannot be made.
engine::Scene* startIn(const Request& asked) {
    HomePage::setUpUnseen();
    engine::Scene* scene = nullptr;
    switch (asked.kind) {
        case Request::Kind::Sky:
            ENGINE_LOGI("skies", "starting in the sky %s", asked.code.c_str());
            scene = skies::sharedSkyScene(asked.code, asked.sky);
            break;
        case Request::Kind::Daily:
            ENGINE_LOGI("skies", "starting in the sky of %s", skies::formatCivilDate(asked.date).c_str());
            scene = skies::dailySkyScene(asked.date, asked.daily.ok ? asked.daily : skies::dailySky(asked.date));
            break;
        case Request::Kind::Editor:
            ENGINE_LOGI("skies", "starting in the sky editor");
            scene = skies::skyEditorScene();
            break;
        case Request::Kind::Progress: scene = progressStart(asked); break;
        case Request::Kind::None: return HomePage::createScene();
    }
    if (!scene) ENGINE_LOGE("skies", "the place asked for could not be opened");
    return scene;
}

}  // namespace

engine::Scene* firstScene(Request& request) {
    const Request asked = std::exchange(request, Request{});
    if (asked.kind == Request::Kind::None) return HomePage::createScene();
    // A sky and the editor show the levels' files, and the home page's set-up
    // preloads its own: a page may still be fetching them. Then the start is
    // an empty sky under the page's overlay of what is left, replaced once they
    // are there; everywhere else it is the place itself, at once.
    struct Start {
        bool launched = false;
        bool failed = false;
        engine::Scene* scene = nullptr;
    };
    auto start = std::make_shared<Start>();
    engine::FileArrival::getInstance()->holdUntilThere(asset_stage::kLevels, [asked, start] {
        engine::Scene* scene = startIn(asked);
        if (!start->launched) {
            start->scene = scene;
            start->failed = !scene;
        } else {
            // Late, in a page, which plays nothing by itself: its home page.
            engine::Director::getInstance()->replaceScene(scene ? scene : HomePage::createScene());
        }
    });
    start->launched = true;
    // A start that cannot be made fails (no autoplayer ever plays the map in a sky's place).
    if (start->failed) return nullptr;
    return start->scene ? start->scene : engine::Scene::create();
}

bool checkStart(Request& request, std::string& why) {
    if (request.kind != Request::Kind::Daily || checkDaily(request, why)) return true;
    // As a refused option: a page then starts on the home page.
    request = Request{};
    return false;
}

void setTodaySource(TodaySource today) { gToday = std::move(today); }

}  // namespace start

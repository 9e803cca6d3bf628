/*
 * Turns a shared or daily sky into a playable game scene. Both public functions go through
 * skyPlay, which packs the level tables, title, share text and two callbacks into a PlayOrigin and
 * starts a GameScene from it; they differ in kind, title and progress key.
 */
#include "game/sky_plays.h"

#include <memory>
#include <utility>

#include "bridge/share_text.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/game_scene.h"
#include "scenes/play_origin.h"
#include "scenes/scene_factories.h"
#include "sky_codes/daily_sky.h"
#include "sky_codes/sky_progress.h"

namespace skies {

namespace {

constexpr int kSkyLevel = 1;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A shared or daily sky's play, its best stars kept under `progressKey`.
engine::Scene* skyPlay(PlayOrigin::Kind kind, const std::string& code, const level_rules::LevelDraft& level,
                       std::string title, std::string progressKey) {
    PlayOrigin::Sky sky;
    sky.kind = kind;
    // Straight from the decoded draft: the tables reading its text would fill (sky_code.h).
    sky.tables.readDraft(kSkyLevel, level, winSize());
    // The same number the tables were filled under, so that lookups by level find them.
    sky.level = kSkyLevel;
    sky.title = std::move(title);
    sky.shareText = skyShareText(code);
    sky.leave = scenes::openMap;
    // The callback owns the key, since it runs long after this call has returned. A play that ends
    // uncompleted leaves the stored best untouched.
    sky.ended = [key = std::move(progressKey)](const PlayEnd& end) {
        if (end.completed) keepSkyBest(key, end.stars);
    };
    return GameScene::createScene(PlayOrigin::sky(std::move(sky)));
}

}  // namespace

engine::Scene* sharedSkyScene(const std::string& code, const level_rules::LevelDraft& sky) {
    return skyPlay(PlayOrigin::Kind::SharedSky, code, sky, "SKY", sharedSkyKey(code));
}

engine::Scene* dailySkyScene(const CivilDate& date, const DailySky& daily) {
    if (!daily.ok) {
        ENGINE_LOGE("skies", "no sky for %s: %s", formatCivilDate(date).c_str(), daily.reason.c_str());
        return nullptr;
    }
    return skyPlay(PlayOrigin::Kind::DailySky, daily.code, daily.draft, formatCivilDate(date), dailySkyKey(date));
}

}  // namespace skies

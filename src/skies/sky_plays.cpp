/*
 * Builds the scenes in which skies are played and edited. Shared and daily skies go through one
 * helper that fills a PlayOrigin::Sky with tables, texts and two callbacks, then hands it to
 * GameScene. The editor and its test plays form a loop: a hook of the editor starts the play, and
 * the play's leave callback builds a fresh editor scene around the same SkyEditor. That object is
 * passed on by shared pointer in the callbacks, so it outlasts the scenes that come and go.
 */
#include "skies/sky_plays.h"

#include <memory>
#include <utility>

#include "app/scene_fade.h"
#include "bridge/share_text.h"
#include "engine/clipboard.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/game_scene.h"
#include "game/play_origin.h"
#include "map/level_map.h"
#include "skies/daily_sky.h"
#include "skies/editor_draft_store.h"
#include "skies/editor_hooks.h"
#include "skies/sky_editor_layer.h"
#include "skies/sky_progress.h"

namespace skies {

namespace {

constexpr int kSkyLevel = 1;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A shared or daily sky's play, its best stars kept under `progressKey`.
engine::Scene* skyPlay(PlayOrigin::Kind kind, const std::string& code, const SkyLevel& level, std::string title,
                       std::string progressKey) {
    PlayOrigin::Sky sky;
    sky.kind = kind;
    // The tables are filled under the same number that sky.level names below; if the two differed,
    // the play would look up a level that was not read. Positions are laid out for the window size
    // at this moment.
    level.readInto(sky.tables, kSkyLevel, winSize());
    sky.level = kSkyLevel;
    sky.title = std::move(title);
    sky.shareText = skyShareText(code);
    sky.leave = [] { return LevelMap::createScene(); };
    // The callback owns its key, since it runs long after this function has returned. A play left
    // unfinished also arrives here, with completed false, and leaves the stored best alone.
    sky.ended = [key = std::move(progressKey)](const PlayEnd& end) {
        if (end.completed) keepSkyBest(key, end.stars);
    };
    return GameScene::createScene(PlayOrigin::sky(std::move(sky)));
}

// Declared ahead because testPlay and editorScene each need the other.
engine::Scene* editorScene(std::shared_ptr<SkyEditor> editor);

// The editor's test play: its end goes to the editor, and every way out leads back to it.
void testPlay(std::shared_ptr<SkyEditor> editor, const LevelTables& tables, int level, PlayEndedFn ended) {
    PlayOrigin::Sky sky;
    sky.kind = PlayOrigin::Kind::EditorTestPlay;
    sky.tables = tables;
    sky.level = level;
    sky.title = "TEST";
    sky.shareText = resultShareText();
    // Holding the editor here keeps it alive while the play's scene has replaced the editor's.
    sky.leave = [editor] { return editorScene(editor); };
    sky.ended = std::move(ended);
    // The editor shows the play field's images: the levels' stage is there.
    fadeToScene([origin = PlayOrigin::sky(std::move(sky))] { return GameScene::createScene(origin); },
                asset_stage::kLevels);
}

engine::Scene* editorScene(std::shared_ptr<SkyEditor> editor) {
    SkyEditorHooks hooks;
    hooks.testPlay = [editor](const LevelTables& tables, int level, PlayEndedFn ended) {
        testPlay(editor, tables, level, std::move(ended));
    };
    hooks.share = shareSky;
    hooks.leave = [] { fadeToScene(LevelMap::createScene, asset_stage::kMap); };
    return SkyEditorLayer::createScene(std::move(editor), std::move(hooks));
}

}  // namespace

engine::Scene* sharedSkyScene(const std::string& code, const SkyLevel& level) {
    return skyPlay(PlayOrigin::Kind::SharedSky, code, level, "SKY", sharedSkyKey(code));
}

engine::Scene* dailySkyScene(const CivilDate& date, const DailySky& daily) {
    if (!daily.ok) {
        ENGINE_LOGE("skies", "no sky for %s: %s", formatCivilDate(date).c_str(), daily.reason.c_str());
        return nullptr;
    }
    return skyPlay(PlayOrigin::Kind::DailySky, daily.code, daily.level, formatCivilDate(date), dailySkyKey(date));
}

engine::Scene* skyEditorScene() { return editorScene(openSavedSkyEditor()); }

std::string shareSky(const std::string& code, const std::string& link) {
    ENGINE_LOGI("skies", "sky code: %s", code.c_str());
    if (!link.empty()) ENGINE_LOGI("skies", "sky link: %s", link.c_str());
    const std::string& text = link.empty() ? code : link;
    engine::Clipboard* clipboard = engine::Clipboard::getInstance();
    // The result is kept rather than returned on at once, so the share sheet is offered even when
    // copying fails; only the line shown to the player depends on it.
    const bool copied = clipboard->copyText(text);
    clipboard->shareText(text);
    if (!copied)
        return link.empty() ? "No clipboard here: the code is in the log" : "No clipboard here: the link is in the log";
    return link.empty() ? "Code copied: paste it after #sky= or --sky" : "Link copied: send it to a friend";
}

}  // namespace skies

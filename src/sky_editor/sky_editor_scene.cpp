/*
 * Builds the editor's scene and joins it through hooks to the map, the play scene and the
 * clipboard. One SkyEditor is opened on the saved draft, and its shared pointer passes from the
 * hooks into the test play and back into a new editor scene, so the same editor outlives the
 * scenes built around it. Sharing needs no scene: it answers with the line to show.
 */
#include "sky_editor/sky_editor_scene.h"

#include <memory>
#include <utility>

#include "bridge/share_text.h"
#include "engine/clipboard.h"
#include "engine/log.h"
#include "scenes/asset_stages.h"
#include "scenes/play_origin.h"
#include "scenes/scene_factories.h"
#include "scenes/scene_fade.h"
#include "sky_editor/editor_draft_store.h"
#include "sky_editor/editor_hooks.h"
#include "sky_editor/sky_editor_layer.h"

namespace skies {

namespace {

// Declared ahead because testPlay and editorScene refer to each other.
engine::Scene* editorScene(std::shared_ptr<SkyEditor> editor);

// The editor's test play: its end goes to the editor, and every way out leads back to it.
void testPlay(std::shared_ptr<SkyEditor> editor, const LevelTables& tables, int level, PlayEndedFn ended) {
    PlayOrigin::Sky sky;
    sky.kind = PlayOrigin::Kind::EditorTestPlay;
    sky.tables = tables;
    sky.level = level;
    sky.title = "TEST";
    sky.shareText = resultShareText();
    sky.leave = [editor] { return editorScene(editor); };
    sky.ended = std::move(ended);
    // The editor shows the play field's images: the levels' stage is there.
    fadeToScene([origin = PlayOrigin::sky(std::move(sky))] { return scenes::openPlay(origin); }, asset_stage::kLevels);
}

engine::Scene* editorScene(std::shared_ptr<SkyEditor> editor) {
    SkyEditorHooks hooks;
    hooks.testPlay = [editor](const LevelTables& tables, int level, PlayEndedFn ended) {
        testPlay(editor, tables, level, std::move(ended));
    };
    hooks.share = shareSky;
    hooks.leave = [] { fadeToScene(scenes::openMap, asset_stage::kMap); };
    // The test play hook already holds its own copy of the pointer, so this move must stay the
    // last use of editor.
    return SkyEditorLayer::createScene(std::move(editor), std::move(hooks));
}

}  // namespace

engine::Scene* skyEditorScene() { return editorScene(openSavedSkyEditor()); }

std::string shareSky(const std::string& code, const std::string& link) {
    ENGINE_LOGI("skies", "sky code: %s", code.c_str());
    if (!link.empty()) ENGINE_LOGI("skies", "sky link: %s", link.c_str());
    const std::string& text = link.empty() ? code : link;
    engine::Clipboard* clipboard = engine::Clipboard::getInstance();
    // Only this result picks the line returned; shareText runs either way.
    const bool copied = clipboard->copyText(text);
    clipboard->shareText(text);
    if (!copied)
        return link.empty() ? "No clipboard here: the code is in the log" : "No clipboard here: the link is in the log";
    return link.empty() ? "Code copied: paste it after #sky= or --sky" : "Link copied: send it to a friend";
}

}  // namespace skies

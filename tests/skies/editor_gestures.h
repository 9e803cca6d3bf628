// A player's gestures on the sky editor's screen, counted as taps (a drag is
// one), and the three-ring sky of editor_skies.h made with them: the fixtures
// of the editor's screen and of a whole editor session mix it in.
#pragma once

#include <vector>

#include "editor_skies.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "level_rules/level_text.h"
#include "sky_editor/editor_tool_bar.h"
#include "sky_editor/sky_editor_layer.h"

class EditorGestures {
public:
    virtual ~EditorGestures() = default;

protected:
    /// The runner the gestures go to.
    virtual engine::HeadlessRunner& run() = 0;

    static engine::Size win() { return engine::Director::getInstance()->getWinSize(); }
    /// The editor's screen when it is the running scene's first child, else null.
    static skies::SkyEditorLayer* screen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty()
                   ? dynamic_cast<skies::SkyEditorLayer*>(scene->getChildren().front())
                   : nullptr;
    }

    void tap(const engine::Vec2& p) {
        ++taps_;
        run().tap(p);
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        ++taps_;
        run().drag(from, to);
        run().step(1);
    }
    void tool(skies::EditorTool t) { tap(screen()->toolBar()->button(t)->getPosition()); }

    // A point of the 320 x 568 sky on this window: the same place in the sky.
    static engine::Vec2 on(const engine::Vec2& p) {
        return levelToScreen(screenToLevel(p, editor_skies::kWindow), win());
    }

    /// Makes the three-ring sky with the screen's tools, rings left where they solve it.
    void makeSky() {
        using skies::EditorTool;
        for (const engine::Vec2& p : editor_skies::kAnswer) tap(on(p));  // the ring tool is chosen at first
        tool(EditorTool::Link);
        for (const engine::Vec2& p : editor_skies::kAnswer) tap(on(p));  // A, B, C: the links A-B and B-C
        tool(EditorTool::Star);
        for (const engine::Vec2& p : editor_skies::kStars) tap(on(p));
        tool(EditorTool::Hidden);
        for (const engine::Vec2& p : editor_skies::kHidden) tap(on(p));
    }

    /// Drags every ring to its start.
    void scramble() {
        tool(skies::EditorTool::Ring);
        for (size_t k = 0; k < editor_skies::kStarts.size(); ++k)
            drag(on(editor_skies::kAnswer[k]), on(editor_skies::kStarts[k]));
    }

    int taps_ = 0;
};

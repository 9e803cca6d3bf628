// Shared set-up for the play field tests: a headless engine with the real
// art, a fresh UserData, and helpers to start a spot, drag rings and solve.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/user_data.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "headless_runner.h"

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = std::make_unique<engine::HeadlessRunner>();
        runner_->initEngineOnly();
        engine::FileUtils::getInstance()->addSearchPath("gfx");
        engine::FileUtils::getInstance()->addSearchPath("sfx");
        UserData::resetInstance();
        engine::seedRandom(11);
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::setLogLevel(engine::LogPriority::Info);
        runner_.reset();
        UserData::resetInstance();
    }

    engine::HeadlessRunner& run() { return *runner_; }
    UserData* data() { return UserData::getInstance(); }
    engine::Size win() const { return engine::Director::getInstance()->getWinSize(); }

    /// Runs the whole game scene on `spot` for one frame; returns the game scene layer.
    GameScene* playScene(int spot) {
        data()->setLevel(spot);
        engine::Scene* scene = GameScene::createScene();
        scene_ = dynamic_cast<GameScene*>(scene->getChildren().front());
        field_ = dynamic_cast<GameLayer*>(scene_->getChildByTag(1000));
        start(scene);
        return scene_;
    }

    /// Runs a scene holding only a play field on `spot` (no star field, so
    /// the play field is the only one drawing random numbers).
    GameLayer* playField(int spot) {
        data()->setLevel(spot);
        engine::Scene* scene = engine::Scene::create();
        field_ = GameLayer::create();
        scene->addChild(field_);
        start(scene);
        return field_;
    }

    /// Makes `scene` the running scene (without a transition) and runs its first frame.
    void start(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (!director->getRunningScene()) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
            run().step(1);  // the switch happens at the end of this frame's tick
        }
        run().step(1);
    }

    GameLayer* field() { return field_; }
    engine::Sprite* ring(std::size_t k) { return field_->getRingSprites().at(k).get(); }
    engine::Sprite* star(std::size_t k) { return field_->getStarSprites().at(k).get(); }
    engine::Sprite* hidden(std::size_t k) { return field_->getHiddenStarSprites().at(k).get(); }
    engine::MenuItem* doneButton() {
        return dynamic_cast<engine::MenuItem*>(field_->getDoneMenu()->getChildren().front());
    }

    /// Drags ring k by its centre to `to`; moves it by hand if an earlier ring is picked instead.
    void dragRing(std::size_t k, const engine::Vec2& to) {
        engine::Sprite* r = ring(k);
        run().touchDown(r->getPosition());
        if (field_->getDraggedRing() == r) {
            run().touchMove(to);
            run().touchUp(to);
        } else {
            run().touchUp(r->getPosition());
            r->setPosition(to);
        }
        run().step(1);
    }

    /// Drags every ring to its answer position.
    void solve() {
        const std::vector<SBallMove> answer = field_->getAnswerRings();
        for (std::size_t k = 0; k < answer.size(); ++k) dragRing(k, answer[k].position);
    }

    /// Presses and releases the done button.
    void pressDone() {
        const engine::Vec2 at = doneButton()->getPosition();
        run().touchDown(at);
        run().step(1);
        run().touchUp(at);
    }

    /// Captures debug log lines from now on.
    void captureLog() {
        engine::setLogLevel(engine::LogPriority::Debug);
        engine::setLogSink(
            [this](engine::LogPriority, const std::string&, const std::string& line) { logLines_.push_back(line); });
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : logLines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::HeadlessRunner> runner_;
    GameScene* scene_ = nullptr;
    GameLayer* field_ = nullptr;
    std::vector<std::string> logLines_;
};

// TransitionFade: out scene to the colour over the first half, in scene
// from it over the second. The director swaps scenes around it.
#include "engine/transition.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {
namespace {
// Frames of 1/60 s summed in float land a hair off the exact half and end.
constexpr double kTimeSlack = 1e-6;
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    in_ = scene;
    // A negative duration counts as zero, so the first advance() with a non-negative step already
    // ends the transition.
    duration_ = std::max(0.0f, duration);
    color_ = color;
    return true;
}

void TransitionFade::setOutScene(Scene* out) { out_ = out; }

void TransitionFade::onEnter() {
    Scene::onEnter();
    // The out scene keeps running and is only told that it is leaving; the in scene is entered
    // now, so both run during the fade.
    if (out_ && out_->isRunning()) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionFade::onExit() {
    Scene::onExit();
    // Cut short (director torn down, or another scene replaced us): both
    // scenes leave with us.
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    out_.reset();
    // After a full run the in scene is left running, as it outlives the transition.
    if (elapsed_ < duration_ - kTimeSlack && in_ && in_->isRunning()) {
        in_->onExit();
        in_->cleanup();
    }
}

// Returns true once the time is up. The out scene is let go here, so onExit() finds out_ empty and
// does not exit it twice.
bool TransitionFade::advance(float dt) {
    elapsed_ += dt;
    if (elapsed_ < duration_ - kTimeSlack) return false;
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
        out_.reset();
    }
    return true;
}

void TransitionFade::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const double half = duration_ / 2;
    double cover;  // 0: scene fully seen, 1: all colour
    Scene* shown;
    // With a duration of 1, elapsed 0.25 shows the out scene at cover 0.5 (alpha 128) and 0.75 the
    // in scene at the same cover. A zero duration goes straight to the in scene, uncovered.
    if (elapsed_ < half - kTimeSlack) {
        shown = out_.get();
        cover = half > 0 ? elapsed_ / half : 1;
    } else {
        shown = in_.get();
        cover = half > 0 ? 1 - (elapsed_ - half) / half : 0;
    }
    // Within the slack just before half, the second formula gives slightly more than 1, and past
    // the end less than 0; either would overflow the byte below.
    cover = std::clamp(cover, 0.0, 1.0);
    if (shown) shown->visit(renderer, parentTransform, parentFlags);

    const Size win = Director::getInstance()->getWinSize();
    const uint8_t a = static_cast<uint8_t>(cover * 255 + 0.5);
    const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
    QuadVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = parentTransform.transformPoint(corners[i]);
        quad[i] = {p.x, p.y, color_.r, color_.g, color_.b, a, 0, 0};
    }
    // Queued after the scene's own quads, so it blends over them; without a texture it is drawn as
    // plain colour.
    renderer.addQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, quad);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* t = new TransitionCrossFade();
    if (t->initWithDuration(duration, scene, Color3B::BLACK)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void TransitionCrossFade::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Elapsed 0.5 of 2 gives 0.25: the in scene's quads of alpha 255 go out at 64, over an out
    // scene at its usual opacity.
    const double seen = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0, 1.0) : 1.0;
    if (out_) out_->visit(renderer, parentTransform, parentFlags);
    if (!in_) return;
    const float before = renderer.getOpacityScale();
    renderer.setOpacityScale(static_cast<float>(seen));
    in_->visit(renderer, parentTransform, parentFlags);
    // The scale belongs to the renderer, so leaving it changed would fade whatever is queued next.
    renderer.setOpacityScale(before);
}

}  // namespace engine

// TransitionFade: a scene that replaces the running one through a colour.
// The outgoing scene fades to the colour over half the duration, then the
// incoming one fades in over the other half. The incoming scene enters (its
// actions and schedules start) when the transition starts; the outgoing one
// exits when it ends. Input is ignored meanwhile. TransitionCrossFade blends
// the two scenes instead.
#pragma once

#include "engine/scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    Scene* getInScene() const { return in_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // Set by the director.
    void setOutScene(Scene* out);
    /// Advances the transition; true once it has finished.
    bool advance(float dt);

protected:
    RefPtr<Scene> in_, out_;
    float duration_ = 1.0f;
    double elapsed_ = 0;
    Color3B color_;
};

/// A cross-fade: the incoming scene shows through the outgoing one, more
/// and more over the whole duration, with no colour between (for a player
/// who asks for less motion). Enters, exits and holds input as the fade.
class TransitionCrossFade : public TransitionFade {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
};

}  // namespace engine

// TransitionFade: a scene that replaces the running one through a colour.
// The outgoing scene fades to the colour over half the duration, then the
// incoming one fades in over the other half. The incoming scene enters (its
// actions and schedules start) when the transition starts; the outgoing one
// exits when it ends. Input is ignored meanwhile.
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

private:
    RefPtr<Scene> in_, out_;
    float duration_ = 1.0f;
    double elapsed_ = 0;
    Color3B color_;
};

}  // namespace engine

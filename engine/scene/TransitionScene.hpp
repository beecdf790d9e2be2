#pragma once

#include "engine/scene/Scene.hpp"

namespace eng {

/// A scene that leads from the running scene (out) to a new one (in) over a duration. The
/// director drives it: when it starts, the in scene enters (its actions and timers start) and the
/// out scene is told its exit transition started; the out scene keeps running until the end,
/// when it exits and is cleaned up, and the in scene becomes the running scene. Touches are off
/// for the whole transition. Each kind draws itself from progress(); this base only keeps time.
class TransitionScene : public Scene {
public:
    /// Name of the kind for traces ("Fade", "SlideInLeft").
    virtual const char* kind() const = 0;

    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    /// In seconds.
    double duration() const { return duration_; }
    /// 0 at the start, 1 at the end.
    float progress() const;
    bool isFinished() const { return elapsed_ >= duration_ - kTimeEpsilon; }

    std::string layerClassName() const override { return in_ ? in_->layerClassName() : Scene::layerClassName(); }

protected:
    TransitionScene(double duration, Ptr<Scene> in);

private:
    friend class Director;
    void begin(Ptr<Scene> out) { out_ = std::move(out); }
    void advance(double dt) { elapsed_ += dt; }
    Ptr<Scene> takeIn() { return std::move(in_); }
    Ptr<Scene> takeOut() { return std::move(out_); }

    double duration_;
    double elapsed_ = 0;
    Ptr<Scene> in_;
    Ptr<Scene> out_;
};

/// Fades the out scene to a colour over the first half, then the in scene from it.
class TransitionFade : public TransitionScene {
public:
    static Ptr<TransitionFade> create(double duration, Ptr<Scene> in, Color3B color = Color3B::black());
    const char* kind() const override { return "Fade"; }
    Color3B fadeColor() const { return color_; }
    /// Opacity of the colour over the scenes: 0 → 1 in the first half, 1 → 0 in the second.
    float coverage() const;
    /// True in the second half, when the in scene shows under the colour.
    bool showsInScene() const { return progress() >= 0.5f; }

private:
    TransitionFade(double duration, Ptr<Scene> in, Color3B color)
        : TransitionScene(duration, std::move(in)), color_(color) {}
    Color3B color_;
};

}  // namespace eng

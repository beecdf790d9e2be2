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

    std::string layerClassName() const override {
        return in_ ? in_->layerClassName() : Scene::layerClassName();
    }
    /// Draws the out scene, then the in scene; the kinds draw themselves.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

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

}  // namespace eng

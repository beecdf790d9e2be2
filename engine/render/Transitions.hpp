#pragma once

#include "engine/scene/TransitionScene.hpp"

namespace eng {

// The scene transitions that draw, each a small class over TransitionScene's clock.

/// Fades the out scene to a colour over the first half, then the in scene from it.
class TransitionFade final : public TransitionScene {
public:
    /// Null when there is no scene to go to.
    static Ptr<TransitionFade> create(double duration, Ptr<Scene> in, Color3B color = Color3B::black());
    const char* kind() const override { return "Fade"; }
    Color3B fadeColor() const { return color_; }
    /// Opacity of the colour over the scenes: 0 → 1 in the first half, 1 → 0 in the second.
    float coverage() const;
    /// True in the second half, when the in scene shows under the colour.
    bool showsInScene() const { return progress() >= 0.5f; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    TransitionFade(double duration, Ptr<Scene> in, Color3B color)
        : TransitionScene(duration, std::move(in)), color_(color) {}
    Color3B color_;
};

/// The in scene slides in from the left edge and pushes the out scene off to the right.
class TransitionSlideInLeft final : public TransitionScene {
public:
    static Ptr<TransitionSlideInLeft> create(double duration, Ptr<Scene> in);
    const char* kind() const override { return "SlideInLeft"; }
    /// How far, in points, the in scene still is from its place (0 at the end).
    float inSceneOffset() const;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    TransitionSlideInLeft(double duration, Ptr<Scene> in) : TransitionScene(duration, std::move(in)) {}
};

}  // namespace eng

/*
 * Turns a transition's elapsed time into a fraction and draws both scenes it holds, the incoming
 * one last so that it lands on top.
 */
#include "engine/scene/TransitionScene.hpp"

#include <algorithm>

namespace eng {

TransitionScene::TransitionScene(double duration, Ptr<Scene> in)
    : duration_(std::max(0.0, duration)), in_(std::move(in)) {}

float TransitionScene::progress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    return duration_ > 0 ? static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)) : 1.0f;
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (out_) {
        out_->visit(renderer, parentToWorld);
    }
    if (in_) {
        in_->visit(renderer, parentToWorld);
    }
}

}  // namespace eng

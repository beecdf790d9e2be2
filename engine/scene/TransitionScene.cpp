#include "engine/scene/TransitionScene.hpp"

#include <algorithm>

namespace eng {

TransitionScene::TransitionScene(double duration, Ptr<Scene> in) : duration_(std::max(0.0, duration)), in_(std::move(in)) {}

float TransitionScene::progress() const {
    return duration_ > 0 ? static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)) : 1.0f;
}

Ptr<TransitionFade> TransitionFade::create(double duration, Ptr<Scene> in, Color3B color) {
    if (!in) {
        return nullptr;
    }
    return Ptr<TransitionFade>(new TransitionFade(duration, std::move(in), color));
}

float TransitionFade::coverage() const {
    const float t = progress();
    return t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
}

}  // namespace eng

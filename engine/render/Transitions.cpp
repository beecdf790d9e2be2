/*
 * Draws two scene changes from the progress of the transition's clock: a fade through a colour,
 * and a slide in which one scene pushes the other out. Both create functions refuse a null in
 * scene, and the slide's visit relies on that.
 */
#include "engine/render/Transitions.hpp"

#include "engine/actions/Ease.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"

namespace eng {

Ptr<TransitionFade> TransitionFade::create(double duration, Ptr<Scene> in, Color3B color) {
    if (!in) {
        return nullptr;
    }
    return Ptr<TransitionFade>(new TransitionFade(duration, std::move(in), color));
}

float TransitionFade::coverage() const {
    const float t = progress();
    // Progress 0.25 and 0.75 both give 0.5. The peak of 1 falls at 0.5, just where showsInScene
    // changes, so the full colour hides the swap.
    return t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    Scene* shown = showsInScene() ? inScene() : outScene();
    if (shown) {
        shown->visit(renderer, parentToWorld);
    }
    const Size win = Director::instance().winSize();
    const auto alpha = static_cast<std::uint8_t>(std::lround(coverage() * 255));
    // Drawn after the scene to lie over it, and with the identity transform so it fills the window
    // wherever the parent is.
    renderer.drawColorRect(AffineTransform::identity(), Rect{{0, 0}, win},
                           {color_.r, color_.g, color_.b, alpha});
}

Ptr<TransitionSlideInLeft> TransitionSlideInLeft::create(double duration, Ptr<Scene> in) {
    if (!in) {
        return nullptr;
    }
    return Ptr<TransitionSlideInLeft>(new TransitionSlideInLeft(duration, std::move(in)));
}

float TransitionSlideInLeft::inSceneOffset() const {
    const float width = Director::instance().winSize().width;
    return -width * (1.0f - ease(Easing::Out, progress(), 2.0f));
}

void TransitionSlideInLeft::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    const float offset = inSceneOffset();
    const float width = Director::instance().winSize().width;
    if (Scene* out = outScene()) {
        // One width to the right of the in scene, so their edges meet: at width 800 and an eased
        // value of 0.75, the offsets are -200 and 600.
        out->visit(renderer, parentToWorld * AffineTransform::translation(offset + width, 0));
    }
    inScene()->visit(renderer, parentToWorld * AffineTransform::translation(offset, 0));
}

}  // namespace eng

/*
 * Replaces the running scene through a numbered transition, and plays a squash effect on a node.
 * Requests with a null argument or an unknown number are dropped without a message.
 */
#include "Classes/kit/ZibNavigation.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "engine/render/PictureTransition.hpp"
#include "engine/render/Transitions.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

void ZibNavigation::presentView(const Ptr<Scene>& scene, int transition, float duration) {
    if (!scene || transition < 0 || transition > ZoomFlipY) {
        return;
    }
    Ptr<Scene> next;
    if (transition == Fade) {
        next = TransitionFade::create(duration, scene);
    } else if (transition == SlideInLeft) {
        next = TransitionSlideInLeft::create(duration, scene);
    } else {
        // The picture transitions list the kinds in the same order, without Fade and SlideInLeft.
        int kind = transition;
        // Both tests read `transition`, not the lowered `kind`: CrossFade stays 0, FlipX goes from
        // 7 to 6, and SlideInRight, past both gaps, from 26 to 24.
        kind -= transition > Fade ? 1 : 0;
        kind -= transition > SlideInLeft ? 1 : 0;
        next = PictureTransition::create(static_cast<PictureTransition::Kind>(kind), duration, scene);
    }
    Director::instance().replaceScene(next);
}

void ZibActionEffects::ZibEntryAction(Node* sprite, float duration, float, int effect) {
    if (!sprite || effect != JellyWobble) {
        return;
    }
    const float k = ArtCanvas::mean();
    const auto squashed = static_cast<float>(static_cast<double>(k) * 0.9);
    // The last step sets both axes to k, so the node ends at the mean scale whatever it had
    // before. In a 320 × 480 window k is about 0.443 and the squashed side about 0.398.
    sprite->runAction(ZibSequence::applySequence({ZibScaleTo::applyScale(duration, squashed, k),
                                                  ZibScaleTo::applyScale(duration, k, squashed),
                                                  ZibScaleTo::applyScale(duration, k, k), nullptr}));
}

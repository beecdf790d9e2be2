/*
 * Turns elapsed seconds into a frame index and hands that frame to the target's FrameDisplay side,
 * but only when the index changes, so frames that last several steps are set once.
 */
#include "engine/actions/Animate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

Ptr<Animation> Animation::create(std::vector<Ptr<Ref>> frames, double delay) {
    std::erase(frames, nullptr);
    return Ptr<Animation>(new Animation(std::move(frames), std::max(0.0, delay)));
}

Ptr<Animate> Animate::create(Ptr<Animation> animation) {
    if (!animation) {
        return nullptr;
    }
    return Ptr<Animate>(new Animate(std::move(animation)));
}

Animate::Animate(Ptr<Animation> animation)
    : FiniteTimeAction(animation->duration()), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    display_ = dynamic_cast<FrameDisplay*>(target);
    if (!display_ && !animation_->frames().empty()) {
        logError("Animate: a %s cannot show animation frames", target->typeName().c_str());
    }
    // Forces the next seek() to display its frame, even if a replay begins on the index shown
    // last.
    showing_ = false;
}

void Animate::seek(double time) {
    const std::size_t count = animation_->frames().size();
    if (count == 0 || !display_) {
        return;
    }
    const double delay = animation_->delay();
    // With delay 0.1 and five frames, time 0.25 gives slot 2; the end, 0.5, gives 5, which the
    // clamp below brings back to 4. A zero delay goes straight to the last frame.
    const double slot =
        delay > 0 ? std::floor((std::max(0.0, time) + kTimeEpsilon) / delay) : static_cast<double>(count);
    show(std::min(count - 1, static_cast<std::size_t>(slot)));
}

void Animate::show(std::size_t index) {
    if (showing_ && index == shown_) {
        return;
    }
    showing_ = true;
    shown_ = index;
    display_->displayFrame(animation_->frames()[index].get());
}

}  // namespace eng

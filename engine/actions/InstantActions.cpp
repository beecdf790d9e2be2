/*
 * Starting an instant action re-arms it; its first update after that performs the effect whatever
 * progress it is given, and later updates do nothing until the next start.
 */
#include "engine/actions/InstantActions.hpp"

#include "engine/scene/Node.hpp"

namespace eng {

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    performed_ = false;
}

void InstantAction::update(float) {
    if (!performed_ && target_) {
        // Set before the call, so that an effect leading back into update does not run twice.
        performed_ = true;
        perform();
    }
}

void Show::perform() {
    target_->setVisible(true);
}
void Hide::perform() {
    target_->setVisible(false);
}
void Place::perform() {
    target_->setPosition(position_);
}

Ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return Ptr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::perform() {
    // Calling an empty std::function would throw.
    if (function_) {
        function_();
    }
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return Ptr<CallFuncN>(new CallFuncN(std::move(function)));
}

void CallFuncN::perform() {
    if (function_) {
        function_(target_);
    }
}

}  // namespace eng

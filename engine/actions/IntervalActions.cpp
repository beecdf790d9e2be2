#include "engine/actions/IntervalActions.hpp"

#include <cmath>

#include "engine/scene/Node.hpp"

namespace eng {
namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t toByte(float v) {
    // Eased progress may overshoot: clamp before narrowing.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}
}  // namespace

void PositionAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    shown_ = target->position();
    drift_ = {};
}

void PositionAction::moveAlong(Vec2 own) {
    // Whatever moved the node since the last update was someone else: keep it. With nothing else
    // moving the node the drift stays exactly zero, so the node is exactly on this move's path.
    drift_ = drift_ + (target_->position() - shown_);
    shown_ = own + drift_;
    target_->setPosition(shown_);
}

Ptr<MoveTo> MoveTo::create(double duration, Vec2 to) {
    return Ptr<MoveTo>(new MoveTo(duration, to));
}

void MoveTo::startWithTarget(Node* target) {
    PositionAction::startWithTarget(target);
    start_ = target->position();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // t = 1 lands exactly on the end point, whatever rounding start + delta · t would give.
    moveAlong(t == 1.0f ? end_ : start_ + delta_ * t);
}

Ptr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    return Ptr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    // Past MoveTo's start on purpose: a move by a distance has no end point to aim at until now.
    PositionAction::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    start_ = target->position();
    delta_ = by_;
    end_ = start_ + by_;
}

Ptr<ScaleTo> ScaleTo::create(double duration, float scale) {
    return Ptr<ScaleTo>(new ScaleTo(duration, scale, scale));
}

Ptr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    return Ptr<ScaleTo>(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
    }
}

Ptr<ScaleBy> ScaleBy::create(double duration, float factor) {
    return Ptr<ScaleBy>(new ScaleBy(duration, factor, factor));
}

Ptr<ScaleBy> ScaleBy::create(double duration, float fx, float fy) {
    return Ptr<ScaleBy>(new ScaleBy(duration, fx, fy));
}

void ScaleBy::startWithTarget(Node* target) {
    endX_ = target->scaleX() * factorX_;
    endY_ = target->scaleY() * factorY_;
    ScaleTo::startWithTarget(target);
}

Ptr<RotateTo> RotateTo::create(double duration, float degrees) {
    return Ptr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Bring the start into (-360, 360), then take the difference the short way: [-180, 180].
    start_ = std::fmod(target->rotation(), 360.0f);
    delta_ = end_ - start_;
    delta_ = std::fmod(delta_, 360.0f);
    if (delta_ > 180) {
        delta_ -= 360;
    } else if (delta_ < -180) {
        delta_ += 360;
    }
}

void RotateTo::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

Ptr<RotateBy> RotateBy::create(double duration, float degrees) {
    return Ptr<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + by_ * t);
}

Ptr<JumpBy> JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return Ptr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    PositionAction::startWithTarget(target);
    start_ = target->position();
    end_ = start_ + delta_;
}

void JumpBy::update(float t) {
    // Each hop is a parabola of the given height; the hops share the straight path to the end.
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float hop = t >= 1.0f ? 0.0f : height_ * 4 * frac * (1 - frac);
    if (t == 1.0f) {
        moveAlong(end_);
        return;
    }
    moveAlong({start_.x + delta_.x * t, start_.y + delta_.y * t + hop});
}

Ptr<JumpTo> JumpTo::create(double duration, Vec2 to, float height, int jumps) {
    return Ptr<JumpTo>(new JumpTo(duration, to, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    end_ = to_;
    delta_ = end_ - start_;
}

Ptr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return Ptr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(toByte(lerp(start_, end_, t)));
}

Ptr<TintTo> TintTo::create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Ptr<TintTo>(new TintTo(duration, {r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    target_->setColor({toByte(lerp(start_.r, end_.r, t)), toByte(lerp(start_.g, end_.g, t)),
                       toByte(lerp(start_.b, end_.b, t))});
}

Ptr<DelayTime> DelayTime::create(double duration) {
    return Ptr<DelayTime>(new DelayTime(duration));
}

}  // namespace eng

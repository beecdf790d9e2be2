/*
 * Turns linear progress into eased progress and plays a wrapped action along it. The curves share
 * one signature, so a table indexed by the enum can pick one; curves that need no parameter ignore
 * the second argument. The action takes its duration from the wrapped one, starts and stops it
 * along with itself, and in each update hands it the eased value in place of the plain progress.
 */
#include "engine/actions/Ease.hpp"

#include <cmath>
#include <iterator>

#include "engine/base/Math.hpp"

namespace eng {
namespace {

// Penner's curves. Back curves use the customary overshoot 1.70158 (×1.525 for in-out).
constexpr float kBack = 1.70158f;

float linear(float t, float) {
    return t;
}
float in(float t, float rate) {
    return std::pow(t, rate);
}
float out(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}
// With rate 2, t = 0.25 doubles to 0.5 and gives 0.5 · 0.25 = 0.125; t = 0.75 doubles to 1.5 and
// gives 1 − 0.125 = 0.875.
float inOut(float t, float rate) {
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2.0f - t, rate);
}
// Below zero until t passes kBack / (kBack + 1), about 0.63.
float backIn(float t, float) {
    return t * t * ((kBack + 1) * t - kBack);
}
// The mirror of backIn: 1 − backIn(1 − t).
float backOut(float t, float) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t, float) {
    constexpr float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) {
        return (t * t * ((s + 1) * t - s)) / 2;
    }
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
float elasticIn(float t, float period) {
    // At t = 0 the formula would leave a remainder of up to 2^-10, so both ends are returned
    // exactly.
    if (t == 0 || t == 1) {
        return t;
    }
    const float p = period > 0 ? period : 0.3f;
    const float s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) {
        return t;
    }
    const float p = period > 0 ? period : 0.3f;
    const float s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) {
        return t;
    }
    const float p = period > 0 ? period : 0.3f * 1.5f;
    const float s = p / 4;
    // Now t runs from -1 to 1. With s a quarter period the sine is -1 at t = 0, so both halves
    // meet at 0.5.
    t = t * 2 - 1;
    if (t < 0) {
        return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    }
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}
float bounceTime(float t) {
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceOut(float t, float) {
    return bounceTime(t);
}
float bounceIn(float t, float) {
    return 1 - bounceTime(1 - t);
}
float bounceInOut(float t, float) {
    return t < 0.5f ? (1 - bounceTime(1 - t * 2)) * 0.5f : bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

using Curve = float (*)(float, float);
// Indexed by Easing.
constexpr Curve kCurves[] = {linear,    in,         out,          inOut,    backIn,    backOut,    backInOut,
                             elasticIn, elasticOut, elasticInOut, bounceIn, bounceOut, bounceInOut};
// Catches a missing or extra entry, not a wrong order; it relies on BounceInOut staying the last
// enumerator.
static_assert(std::size(kCurves) == static_cast<std::size_t>(Easing::BounceInOut) + 1);

}  // namespace

float ease(Easing curve, float t, float param) {
    return kCurves[static_cast<std::size_t>(curve)](t, param);
}

Ptr<EaseAction> EaseAction::create(Ptr<FiniteTimeAction> action, Easing curve, float param) {
    if (!action) {
        return nullptr;
    }
    return Ptr<EaseAction>(new EaseAction(std::move(action), curve, param));
}

// The base is initialised before inner_, so the duration is read before the pointer is moved from.
EaseAction::EaseAction(Ptr<FiniteTimeAction> action, Easing curve, float param)
    : FiniteTimeAction(action->duration()), inner_(std::move(action)), curve_(curve), param_(param) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

// Drives the wrapped action by update, not step; it must cope with progress outside [0, 1] and
// with progress that runs backwards.
void EaseAction::update(float t) {
    inner_->update(ease(curve_, t, param_));
}

}  // namespace eng

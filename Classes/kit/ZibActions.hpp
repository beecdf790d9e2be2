#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/Ease.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/scene/Node.hpp"

// Timed actions with short argument lists: durations in seconds, angles in degrees, positions in
// the parent's space. Each returns a new action.

using ZibAction = eng::Ptr<eng::FiniteTimeAction>;

struct ZibMoveTo {
    static ZibAction applyMove(float d, float x, float y) { return eng::MoveTo::create(d, {x, y}); }
};
struct ZibScaleTo {
    static ZibAction applyScale(float d, float s) { return eng::ScaleTo::create(d, s); }
    static ZibAction applyScale(float d, float sx, float sy) { return eng::ScaleTo::create(d, sx, sy); }
};
struct ZibRotateBy {
    static ZibAction applyRotate(float d, float angle) { return eng::RotateBy::create(d, angle); }
};
struct ZibRotateTo {
    static ZibAction applyRotate(float d, float angle) { return eng::RotateTo::create(d, angle); }
};
struct ZibJumpTo {
    static ZibAction applyJump(float d, float x, float y, float height, int jumps) {
        return eng::JumpTo::create(d, {x, y}, height, jumps);
    }
};
struct ZibJumpBy {
    static ZibAction applyJump(float d, float dx, float dy, float height, int jumps) {
        return eng::JumpBy::create(d, {dx, dy}, height, jumps);
    }
};
struct ZibSequence {
    /// The actions one after the other; the list ends at the first null, as the callers write it.
    static ZibAction applySequence(std::initializer_list<ZibAction> actions) {
        std::vector<ZibAction> until;
        for (const ZibAction& a : actions) {
            if (!a) {
                break;
            }
            until.push_back(a);
        }
        return eng::Sequence::create(std::move(until));
    }
};
struct ZibRepeatForever {
    static eng::Ptr<eng::Action> applyRepeatForever(const ZibAction& a) {
        return eng::RepeatForever::create(a);
    }
};
struct ZibEaseBackOut {
    static ZibAction applyAction(const ZibAction& a) { return eng::EaseBackOut::create(a); }
};
struct ZibEaseBackInOut {
    static ZibAction applyAction(const ZibAction& a) { return eng::EaseBackInOut::create(a); }
};
struct ZibEaseElasticInOut {
    static ZibAction applyEaseElasticInOut(const ZibAction& a, float period) {
        return eng::EaseElasticInOut::create(a, period);
    }
};
/// The generic bounce wrapper: the action's timing stays linear.
struct ZibEaseBounce {
    static ZibAction applyEaseBounce(const ZibAction& a) { return eng::EaseBounce::create(a); }
};
struct ZibEaseBounceIn {
    static ZibAction applyEaseBounceIn(const ZibAction& a) { return eng::EaseBounceIn::create(a); }
};
struct ZibEaseBounceOut {
    static ZibAction applyEaseBounceOut(const ZibAction& a) { return eng::EaseBounceOut::create(a); }
};
struct ZibDelayTime {
    static ZibAction applyDelayTime(float d) { return eng::DelayTime::create(d); }
};
struct ZibShow {
    static ZibAction create() { return eng::Show::create(); }
};
struct ZibFadeIn {
    static ZibAction applyFadeIn(float d) { return eng::FadeIn::create(d); }
};
struct ZibFadeOut {
    static ZibAction applyFadeOut(float d) { return eng::FadeOut::create(d); }
};

/// How a pressed button answers, in every scene: it darkens to the grey `shade` and back (0.2 s
/// each) while it shrinks to the scale `pressed` and grows back to `rest` (0.2 s each); `then`, if
/// given, runs once it is back.
struct ZibPressFeedback {
    static void applyPress(eng::Node* item, std::uint8_t shade, float pressed, float rest,
                           std::function<void()> then = {}) {
        item->runAction(ZibSequence::applySequence({eng::TintTo::create(0.2, shade, shade, shade),
                                                    eng::TintTo::create(0.2, 255, 255, 255), nullptr}));
        item->runAction(ZibSequence::applySequence(
            {ZibScaleTo::applyScale(0.2f, pressed), ZibScaleTo::applyScale(0.2f, rest),
             then ? eng::CallFunc::create(std::move(then)) : nullptr, nullptr}));
    }
};

/// A node's methods on the scheduler: every interval (0: every frame), once after a delay, or stopped.
struct ZibTimer {
    template <class T>
    static void ZibSchedule(T* node, void (T::*selector)(float), float interval) {
        node->schedule(selector, interval);
    }
    template <class T>
    static void ZibScheduleOnce(T* node, void (T::*selector)(float), float delay) {
        node->scheduleOnce(selector, delay);
    }
    template <class T>
    static void ZibUnschedule(T* node, void (T::*selector)(float)) {
        node->unschedule(selector);
    }
};

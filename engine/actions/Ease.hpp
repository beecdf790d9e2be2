#pragma once

#include "engine/actions/Action.hpp"

namespace eng {

/// Easing curves: progress t in [0, 1] to eased progress (0 → 0, 1 → 1; back and elastic curves
/// overshoot in between).
enum class Easing {
    Linear,
    In,       ///< t^rate
    Out,      ///< t^(1/rate)
    InOut,    ///< In for the first half, mirrored Out for the second
    BackIn,   ///< pulls back a little, then goes
    BackOut,  ///< overshoots, then settles
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,  ///< param: period (0 means 0.45)
    BounceIn,
    BounceOut,
    BounceInOut,
};

/// The curve's value at t; `param` is the rate of In/Out/InOut and the period of the elastic curves.
float ease(Easing curve, float t, float param = 0);

/// Plays an action along an easing curve; the duration stays the action's.
class EaseAction : public FiniteTimeAction {
public:
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> action, Easing curve, float param = 0);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Easing curve() const { return curve_; }

private:
    EaseAction(Ptr<FiniteTimeAction> action, Easing curve, float param);

    Ptr<FiniteTimeAction> inner_;
    Easing curve_;
    float param_;
};

// Factories by name, for call sites that read like the curve they use.
struct EaseIn {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a, float rate) {
        return EaseAction::create(a, Easing::In, rate);
    }
};
struct EaseOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a, float rate) {
        return EaseAction::create(a, Easing::Out, rate);
    }
};
struct EaseInOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a, float rate) {
        return EaseAction::create(a, Easing::InOut, rate);
    }
};
struct EaseBackIn {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) { return EaseAction::create(a, Easing::BackIn); }
};
struct EaseBackOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) { return EaseAction::create(a, Easing::BackOut); }
};
struct EaseBackInOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) {
        return EaseAction::create(a, Easing::BackInOut);
    }
};
struct EaseElasticInOut {
    /// `period` 0 gives the default, 0.45.
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a, float period = 0.3f) {
        return EaseAction::create(a, Easing::ElasticInOut, period);
    }
};
/// The generic bounce wrapper: it leaves the action's timing as it is (linear).
struct EaseBounce {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) { return EaseAction::create(a, Easing::Linear); }
};
struct EaseBounceIn {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) { return EaseAction::create(a, Easing::BounceIn); }
};
struct EaseBounceOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) {
        return EaseAction::create(a, Easing::BounceOut);
    }
};
struct EaseBounceInOut {
    static Ptr<EaseAction> create(Ptr<FiniteTimeAction> a) {
        return EaseAction::create(a, Easing::BounceInOut);
    }
};

}  // namespace eng

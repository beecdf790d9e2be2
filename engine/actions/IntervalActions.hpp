#pragma once

#include "engine/actions/Action.hpp"
#include "engine/base/Math.hpp"

namespace eng {

// Timed changes of one node property. Durations in seconds, positions in the parent's space,
// angles in degrees (clockwise). The "to" actions read their start from the node when they start,
// so inside a repeat each round starts from where the node is then.

/// What every action that moves its node shares: moves add up. Each update adds the move's own
/// step since its last update to wherever the node is now, so moves running together on one node
/// add their steps, and a position set in between (by the game, or by another move) is kept and
/// moved on from. A move that nothing else disturbed lands exactly on its own path's points.
class PositionAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;

protected:
    using FiniteTimeAction::FiniteTimeAction;
    /// Puts the node at `own` (where this move alone would have it, in the parent's space) plus
    /// everything that moved the node since this move started.
    void moveAlong(Vec2 own);

private:
    Vec2 shown_;  // where this move last put the node
    Vec2 drift_;  // what moved the node besides this move, since it started
};

/// Moves to a point. The distance is fixed when the move starts (end − position then); other
/// moves running at the same time add to it.
class MoveTo : public PositionAction {
public:
    static Ptr<MoveTo> create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(double duration, Vec2 to) : PositionAction(duration), end_(to) {}
    Vec2 start_;
    Vec2 delta_;
    Vec2 end_;
};

class MoveBy : public MoveTo {
public:
    static Ptr<MoveBy> create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;

private:
    MoveBy(double duration, Vec2 delta) : MoveTo(duration, {}), by_(delta) {}
    Vec2 by_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static Ptr<ScaleTo> create(double duration, float scale);
    static Ptr<ScaleTo> create(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(double duration, float sx, float sy) : FiniteTimeAction(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0, endX_, endY_;
};

/// Multiplies the scale by the factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static Ptr<ScaleBy> create(double duration, float factor);
    static Ptr<ScaleBy> create(double duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(double duration, float fx, float fy) : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}
    float factorX_, factorY_;
};

/// Rotates to an angle the shortest way round.
class RotateTo : public FiniteTimeAction {
public:
    static Ptr<RotateTo> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(double duration, float degrees) : FiniteTimeAction(duration), end_(degrees) {}
    float start_ = 0, delta_ = 0, end_;
};

class RotateBy : public FiniteTimeAction {
public:
    static Ptr<RotateBy> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(double duration, float degrees) : FiniteTimeAction(duration), by_(degrees) {}
    float start_ = 0, by_;
};

/// Moves by an offset in `jumps` hops of `height` points each (parabolas); lands exactly on the end.
class JumpBy : public PositionAction {
public:
    static Ptr<JumpBy> create(double duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(double duration, Vec2 delta, float height, int jumps)
        : PositionAction(duration), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Vec2 start_;
    Vec2 delta_;
    Vec2 end_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static Ptr<JumpTo> create(double duration, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    JumpTo(double duration, Vec2 to, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), to_(to) {}
    Vec2 to_;
};

/// Fades the opacity from its value at the start to `opacity`.
class FadeTo : public FiniteTimeAction {
public:
    static Ptr<FadeTo> create(double duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double duration, std::uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}
    float start_ = 255;
    std::uint8_t end_;
};

/// Fades the opacity to 255.
struct FadeIn {
    static Ptr<FadeTo> create(double duration) { return FadeTo::create(duration, 255); }
};

/// Fades the opacity to 0.
struct FadeOut {
    static Ptr<FadeTo> create(double duration) { return FadeTo::create(duration, 0); }
};

/// Tints the colour from its value at the start to (r, g, b).
class TintTo : public FiniteTimeAction {
public:
    static Ptr<TintTo> create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(double duration, Color3B to) : FiniteTimeAction(duration), end_(to) {}
    Color3B start_;
    Color3B end_;
};

/// Waits.
class DelayTime : public FiniteTimeAction {
public:
    static Ptr<DelayTime> create(double duration);
    void update(float) override {}

private:
    explicit DelayTime(double duration) : FiniteTimeAction(duration) {}
};

}  // namespace eng

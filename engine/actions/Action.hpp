#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"

namespace eng {

class Node;

/// Something a node does over time. An action is run on one node at a time (Node::runAction); the
/// node holds it until it ends. Time is consumed exactly: step() returns the part of dt left after
/// the action's end, which composite actions hand to what comes next, so repeated actions do not
/// drift over thousands of frames.
class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    /// Binds the action to its node and resets it to its start; called by runAction and by
    /// composite actions each time they (re)start a child.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Unbinds the action; it does nothing more.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    /// Advances by dt seconds. When the action ends during this step, returns the time left over
    /// after its end (it may be a hair below zero, within kTimeEpsilon).
    virtual double step(double dt) = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    friend class ActionManager;
    friend class Node;
    int tag_ = kNoTag;
    std::uint64_t addedTick_ = 0;
};

/// An action with a known duration, shown at any point of its time line through update(t).
class FiniteTimeAction : public Action {
public:
    /// In seconds.
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
    }
    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    double step(double dt) override {
        elapsed_ += dt;
        seek(elapsed_);
        return elapsed_ - duration_;
    }

    /// Shows the action `time` seconds after its start. The default maps time to progress and
    /// calls update(); composite and frame actions work in seconds to stay exact.
    virtual void seek(double time) {
        update(duration_ > 0 ? static_cast<float>(std::clamp(time / duration_, 0.0, 1.0)) : 1.0f);
    }
    /// Shows the action at progress t: 0 start, 1 end (eased progress may leave [0, 1]).
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(double duration) : duration_(std::max(0.0, duration)) {}

    double duration_;
    double elapsed_ = 0;
};

}  // namespace eng

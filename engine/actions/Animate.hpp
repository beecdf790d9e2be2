#pragma once

#include <vector>

#include "engine/actions/Action.hpp"

namespace eng {

/// A node that can show one frame of a frame animation (sprites do: a frame is a sprite frame).
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual void displayFrame(Ref* frame) = 0;
};

/// Frames shown one after the other, each for `delay` seconds.
class Animation : public Ref {
public:
    static Ptr<Animation> create(std::vector<Ptr<Ref>> frames, double delay);
    const std::vector<Ptr<Ref>>& frames() const { return frames_; }
    /// Seconds per frame.
    double delay() const { return delay_; }
    double duration() const { return delay_ * static_cast<double>(frames_.size()); }

private:
    Animation(std::vector<Ptr<Ref>> frames, double delay) : frames_(std::move(frames)), delay_(delay) {}
    std::vector<Ptr<Ref>> frames_;
    double delay_;
};

/// Plays an animation once on a FrameDisplay node: frame i shows from i · delay on, and the last
/// frame stays after the end. An animation with no frames ends at once and shows nothing.
class Animate : public FiniteTimeAction {
public:
    static Ptr<Animate> create(Ptr<Animation> animation);

    void startWithTarget(Node* target) override;
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }
    Animation& animation() const { return *animation_; }

private:
    explicit Animate(Ptr<Animation> animation);
    void show(std::size_t index);

    Ptr<Animation> animation_;
    FrameDisplay* display_ = nullptr;
    std::size_t shown_ = 0;
    bool showing_ = false;
};

}  // namespace eng

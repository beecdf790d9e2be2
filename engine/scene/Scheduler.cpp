/*
 * Keeps node timers in one vector that update() walks, adding the elapsed time to each active one
 * and calling those that are due. Cancelling only marks a timer dead and counts it in dead_; the
 * vector is compacted after the walk, so a callback can schedule or unschedule without shifting
 * the indices.
 */
#include "engine/scene/Scheduler.hpp"

#include <algorithm>

#include "engine/base/Math.hpp"

namespace eng {

void Scheduler::schedule(Node* target, Node::Selector selector, double interval, unsigned repeat,
                         double delay) {
    // Scheduling the same selector again replaces its timer, which starts from zero at the end of
    // the firing order.
    unschedule(target, selector);
    timers_.push_back(Timer{target, selector, std::max(0.0, interval), std::max(0.0, delay), 0.0, repeat, 0,
                            tick_, delay > 0, true});
}

void Scheduler::unschedule(Node* target, Node::Selector selector) {
    for (Timer& t : timers_) {
        if (t.alive && t.target == target && t.selector == selector) {
            t.alive = false;
            ++dead_;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& t : timers_) {
        if (t.alive && t.target == target) {
            t.alive = false;
            ++dead_;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, Node::Selector selector) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.alive && t.target == target && t.selector == selector;
    });
}

std::size_t Scheduler::timerCount() const {
    return timers_.size() - dead_;
}

void Scheduler::update(double dt) {
    // Advanced first, so timers scheduled since the last update carry an older stamp and count in
    // this one.
    ++tick_;
    // Index-based: callbacks may schedule (append) or unschedule (mark dead) while we walk.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (!t.alive || t.addedTick == tick_ || !t.target->isActive()) {
            continue;
        }
        t.elapsed += dt;
        const double due = t.waitingForDelay ? t.delay : t.interval;
        if (t.elapsed < due - kTimeEpsilon) {
            continue;
        }
        const auto sinceLastCall = static_cast<float>(t.elapsed);
        // Interval 0.5 with frames of 0.2: the third frame reaches 0.6, fires and keeps 0.1.
        t.elapsed -= due;
        if (t.elapsed >= t.interval) {
            t.elapsed = 0;  // a frame longer than the interval fires once, it does not pile up calls
        }
        t.waitingForDelay = false;
        ++t.fired;
        // The first call is not a repeat, so a repeat of 2 gives three calls. The timer is dead
        // before its last callback runs, so isScheduled() is already false inside it.
        if (t.repeat != Node::kRepeatForever && t.fired > t.repeat) {
            t.alive = false;
            ++dead_;
        }
        Ptr<Node> keep(t.target);  // the callback may remove the node from its parent
        // Copied out because a callback that schedules can reallocate the vector and leave t
        // dangling.
        Node* target = t.target;
        const Node::Selector selector = t.selector;
        current_ = target;
        (target->*selector)(sinceLastCall);
        current_ = nullptr;
    }
    if (dead_ > 0) {
        std::erase_if(timers_, [](const Timer& t) { return !t.alive; });
        dead_ = 0;
    }
}

void Scheduler::clear() {
    timers_.clear();
    dead_ = 0;
}

}  // namespace eng

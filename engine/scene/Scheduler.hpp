#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Node.hpp"

namespace eng {

/// Timers of nodes: a selector called every interval (0: every frame), after a first delay, a
/// number of times or until unscheduled. Timers fire in the order they were scheduled.
///
/// Time is consumed exactly: a timer of interval T fires on the frame its accumulated time reaches
/// T and keeps the remainder, so a 1 s timer driven at 1/60 s fires every 60th frame forever. A
/// timer scheduled during a frame starts counting on the next one. Timers of a node that is not
/// active (not running, or paused) hold still. The scheduler does not own the nodes: a node
/// unschedules its timers when it dies or is cleaned up.
class Scheduler {
public:
    void schedule(Node* target, Node::Selector selector, double interval, unsigned repeat, double delay);
    void unschedule(Node* target, Node::Selector selector);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, Node::Selector selector) const;
    std::size_t timerCount() const;

    /// Advances every timer by dt seconds and fires those that are due.
    void update(double dt);
    /// Drops every timer.
    void clear();
    /// The node whose timer is firing now, or null between timers.
    Node* current() const { return current_; }

private:
    struct Timer {
        Node* target;
        Node::Selector selector;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned fired;
        std::uint64_t addedTick;
        bool waitingForDelay;
        bool alive;
    };
    std::vector<Timer> timers_;
    std::uint64_t tick_ = 0;
    std::size_t dead_ = 0;
    Node* current_ = nullptr;
};

}  // namespace eng

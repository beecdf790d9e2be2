/*
 * Combines actions on one node: one after another, side by side, or over again. Sequence, Spawn
 * and Repeat work in seek(), which takes seconds on their own time line and passes each child its
 * local time, while RepeatForever works in step() and carries leftover time from round to round.
 * Children must be started before they are sought and are stopped when they end. A child's
 * callback may stop the whole composite, which clears target_, so the loops check target_ again
 * after running a child.
 */
#include "engine/actions/CompositeActions.hpp"

#include <algorithm>

namespace eng {
namespace {
// Lets callers pass the null that a create() such as Repeat's returns for a null action; the rest
// of the code here uses the children unchecked.
std::vector<Ptr<FiniteTimeAction>> withoutNulls(std::vector<Ptr<FiniteTimeAction>> actions) {
    std::erase(actions, nullptr);
    return actions;
}

double sumOfDurations(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    double total = 0;
    for (const auto& a : actions) {
        total += a->duration();
    }
    return total;
}

double longestDuration(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    double longest = 0;
    for (const auto& a : actions) {
        longest = std::max(longest, a->duration());
    }
    return longest;
}
}  // namespace

// --- Sequence ---------------------------------------------------------------------------------------

Ptr<Sequence> Sequence::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return create(std::vector<Ptr<FiniteTimeAction>>(actions));
}

Ptr<Sequence> Sequence::create(std::vector<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

Sequence::Sequence(std::vector<Ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(sumOfDurations(actions)), actions_(std::move(actions)) {
    // ends_[i] is where child i ends on the sequence's time line: durations 0.5, 0 and 1 give 0.5,
    // 0.5 and 1.5. Seeking to 0.6 then finishes the first two and shows the third at 0.1.
    double end = 0;
    for (const auto& a : actions_) {
        end += a->duration();
        ends_.push_back(end);
    }
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped as they ended, later ones
    // have not been started.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

void Sequence::seek(double time) {
    // Finish every action that ends by `time`, then show the one `time` falls in. Eased progress
    // that swings back is shown within the current action; finished ones are not replayed.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction& action = *actions_[current_];
        if (!currentStarted_) {
            action.startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (time < ends_[current_] - kTimeEpsilon) {
            action.seek(std::max(0.0, time - start));
            return;
        }
        // Shows the child's exact end state before leaving it, even when a long frame jumps past
        // its whole span; a child of no length still gets started and sought once.
        action.seek(action.duration());
        if (!target_) {
            return;  // a callback stopped the sequence
        }
        action.stop();
        ++current_;
        currentStarted_ = false;
    }
}

// --- Spawn ------------------------------------------------------------------------------------------

Ptr<Spawn> Spawn::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return create(std::vector<Ptr<FiniteTimeAction>>(actions));
}

Ptr<Spawn> Spawn::create(std::vector<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Spawn>(new Spawn(withoutNulls(std::move(actions))));
}

Spawn::Spawn(std::vector<Ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(longestDuration(actions)), actions_(std::move(actions)), finished_(actions_.size()) {}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clears the flags left by the previous run, or seek() would skip every child when the spawn
    // is replayed.
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
            // Marks the child so that a second stop() does not stop it again.
            finished_[i] = true;
        }
    }
    FiniteTimeAction::stop();
}

void Spawn::seek(double time) {
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction& action = *actions_[i];
        // Each child ends at its own duration. With children of 0.3 and 1 second, seeking to 0.5
        // shows the first at 0.3 and stops it, and shows the second at 0.5.
        const bool ends = time >= action.duration() - kTimeEpsilon;
        action.seek(ends ? action.duration() : std::max(0.0, time));
        if (ends && target_) {
            action.stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------------------

Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    return Ptr<Repeat>(new Repeat(std::move(action), times));
}

// With times at 0 the duration is 0 and seek() never starts the inner action.
Repeat::Repeat(Ptr<FiniteTimeAction> action, unsigned times)
    : FiniteTimeAction(action->duration() * times), inner_(std::move(action)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    round_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        inner_->stop();
        innerStarted_ = false;
    }
    FiniteTimeAction::stop();
}

void Repeat::seek(double time) {
    // Rounds are placed on the repeat's own time line (round k starts at k · d), so no round
    // inherits the rounding of the one before.
    const double d = inner_->duration();
    while (round_ < times_ && target_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // With d = 0.5 and three times, seeking to 1.2 finishes rounds 0 and 1, then shows round 2
        // at 1.2 - 1.0 = 0.2.
        const double roundStart = d * round_;
        if (time < roundStart + d - kTimeEpsilon) {
            inner_->seek(std::max(0.0, time - roundStart));
            return;
        }
        inner_->seek(d);
        if (!target_) {
            return;
        }
        inner_->stop();
        innerStarted_ = false;
        ++round_;
    }
}

// --- RepeatForever ----------------------------------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(Ptr<FiniteTimeAction> action) {
    if (!action) {
        return nullptr;
    }
    return Ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    if (!target_) {
        return 0;
    }
    // A step may span several rounds. With an inner duration of 0.4 and dt = 1, the first step
    // leaves 0.6, the second 0.2, and the third stops 0.2 into its round, so no time is lost
    // between rounds.
    double left = inner_->step(dt);
    while (target_ && inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->duration() <= kTimeEpsilon) {
            break;  // a round of no length: one per frame, not an endless loop
        }
        left = inner_->step(left);
    }
    // All of dt has gone into the rounds, so nothing is left to hand on.
    return 0;
}

}  // namespace eng

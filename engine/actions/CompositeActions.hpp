#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.hpp"

namespace eng {

/// Its actions one after the other. Time is handed on exactly: an action that ends within a frame
/// passes the rest of the frame to the next, and instant actions at a boundary run in that frame.
class Sequence : public FiniteTimeAction {
public:
    /// Null entries are skipped; an empty list gives a sequence that ends at once.
    static Ptr<Sequence> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Sequence> create(std::vector<Ptr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }

private:
    explicit Sequence(std::vector<Ptr<FiniteTimeAction>> actions);

    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each action, from the sequence's start
    std::size_t current_ = 0;   // first action not finished yet
    bool currentStarted_ = false;
};

/// Its actions at the same time; it lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Spawn> create(std::vector<Ptr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }

private:
    explicit Spawn(std::vector<Ptr<FiniteTimeAction>> actions);

    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

/// An action `times` times; each round restarts it (a move-to reads its start anew).
class Repeat : public FiniteTimeAction {
public:
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }

private:
    Repeat(Ptr<FiniteTimeAction> action, unsigned times);

    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned round_ = 0;
    bool innerStarted_ = false;
};

/// An action over and over until stopped. Each round restarts it with the time the last round left
/// over. An action of no duration runs once per frame.
class RepeatForever : public Action {
public:
    static Ptr<RepeatForever> create(Ptr<FiniteTimeAction> action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double step(double dt) override;
    FiniteTimeAction* inner() const { return inner_.get(); }

private:
    explicit RepeatForever(Ptr<FiniteTimeAction> action) : inner_(std::move(action)) {}
    Ptr<FiniteTimeAction> inner_;
};

}  // namespace eng

#pragma once

#include <functional>

#include "engine/actions/Action.hpp"
#include "engine/base/Math.hpp"

namespace eng {

/// An action of no duration: it does its one thing on its first step and ends. It does it once
/// per start, however often an easing or a composite shows its end.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    InstantAction() : FiniteTimeAction(0) {}
    virtual void perform() = 0;

private:
    bool performed_ = false;
};

class Show : public InstantAction {
public:
    static Ptr<Show> create() { return Ptr<Show>(new Show()); }

private:
    void perform() override;
};

class Hide : public InstantAction {
public:
    static Ptr<Hide> create() { return Ptr<Hide>(new Hide()); }

private:
    void perform() override;
};

/// Puts the node at a position.
class Place : public InstantAction {
public:
    static Ptr<Place> create(Vec2 position) { return Ptr<Place>(new Place(position)); }

private:
    explicit Place(Vec2 p) : position_(p) {}
    void perform() override;
    Vec2 position_;
};

/// Calls a function, or a method of an object that the action keeps alive until it is done.
class CallFunc : public InstantAction {
public:
    static Ptr<CallFunc> create(std::function<void()> function);
    template <class T>
    static Ptr<CallFunc> create(T* object, void (T::*method)()) {
        Ptr<T> keep(object);
        return create([keep, method] { (keep.get()->*method)(); });
    }

protected:
    explicit CallFunc(std::function<void()> f) : function_(std::move(f)) {}
    void perform() override;

private:
    std::function<void()> function_;
};

/// Calls a function with the node the action runs on.
class CallFuncN : public InstantAction {
public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> function);
    template <class T>
    static Ptr<CallFuncN> create(T* object, void (T::*method)(Node*)) {
        Ptr<T> keep(object);
        return create([keep, method](Node* node) { (keep.get()->*method)(node); });
    }

private:
    explicit CallFuncN(std::function<void(Node*)> f) : function_(std::move(f)) {}
    void perform() override;
    std::function<void(Node*)> function_;
};

}  // namespace eng

#pragma once

#include <map>
#include <vector>

#include "engine/input/Touch.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// Receives one touch at a time; a touch is claimed by returning true from touchBegan, and only
/// claimed touches come back for the later phases.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
};

/// Receives every touch that no swallowing targeted delegate took, as the set that changed.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchList&) {}
    virtual void touchesMoved(const TouchList&) {}
    virtual void touchesEnded(const TouchList&) {}
    virtual void touchesCancelled(const TouchList&) {}
};

/// Hands the platform's touches to the delegates.
///
/// Targeted delegates are asked first, by priority (lower first) and, among equal priorities, the
/// one whose node is drawn on top first. A delegate that claims a touch gets its later phases; a
/// swallowing claimant takes the touch away from every delegate after it, the standard ones
/// included. Standard delegates then get the touches that are left, as one set per phase.
///
/// Delegates added during a dispatch take part from the next event; one removed during a dispatch
/// is not called again, even later in the same event. Nothing is dispatched while a scene
/// transition runs, and a touch begun then stays unheard to its end. A delegate hears a touch's
/// moves and end only if it heard the touch begin. Each delegate's node is kept alive while it is
/// called.
class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    /// `node` orders equal priorities by drawing order and is kept alive during calls (the
    /// delegate is usually the node itself).
    void addTargetedDelegate(TargetedTouchDelegate* delegate, Node* node, int priority, bool swallows);
    void addStandardDelegate(StandardTouchDelegate* delegate, Node* node, int priority);
    /// Removes the delegate; the touches it claimed are forgotten.
    void removeDelegate(TargetedTouchDelegate* delegate) { remove(delegate); }
    void removeDelegate(StandardTouchDelegate* delegate) { remove(delegate); }
    void removeAllDelegates();
    bool isRegistered(const TargetedTouchDelegate* delegate) const { return registered(delegate); }
    bool isRegistered(const StandardTouchDelegate* delegate) const { return registered(delegate); }

    /// Platform events: touch ids with their locations in view pixels.
    struct Point {
        int id;
        Vec2 viewPixels;
    };
    void touchesBegan(const std::vector<Point>& points);
    void touchesMoved(const std::vector<Point>& points);
    void touchesEnded(const std::vector<Point>& points);
    void touchesCancelled(const std::vector<Point>& points);

    /// Touches down now.
    std::size_t activeTouches() const { return touches_.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        Node* node = nullptr;
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        std::vector<int> claimed;  // ids of the touches this delegate claimed (targeted) or heard begin
        long long drawOrder = -1;
    };

    void remove(const void* delegate);
    bool registered(const void* delegate) const;
    void dispatch(Phase phase, const std::vector<Point>& points);
    void sortTargeted();
    void flushPending();

    std::vector<Handler> targeted_;
    std::vector<Handler> standard_;
    std::vector<Handler> pendingAdds_;
    std::map<int, Ptr<Touch>> touches_;
    bool dispatching_ = false;
};

}  // namespace eng

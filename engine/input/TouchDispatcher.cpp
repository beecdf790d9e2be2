/*
 * Turns platform touch points into Touch objects, kept by finger id in touches_, and offers them
 * to targeted delegates first and standard ones second. The four phase methods all end in
 * dispatch(), which updates the touches, sorts the targeted handlers, walks both lists and finally
 * calls flushPending(). While dispatching_ is set, neither list changes size: additions wait in
 * pendingAdds_ and removals only mark the handler, so indices and references into the lists hold
 * while delegates call back into this class.
 */
#include "engine/input/TouchDispatcher.hpp"

#include "engine/base/Current.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace eng {

Vec2 Touch::location() const {
    return Director::instance().view().viewToDesign(location_);
}
Vec2 Touch::previousLocation() const {
    return Director::instance().view().viewToDesign(previous_);
}
// Goes through location(), so the result depends on the director's view as well as on the node.
Vec2 Touch::locationIn(const Node& node) const {
    return node.convertToNodeSpace(location());
}

namespace {
// Numbers every node of the tree in drawing order (what visit() draws first gets the lowest).
void numberInDrawOrder(const Node& node, long long& next, std::unordered_map<const Node*, long long>& order) {
    // Relies on the children being sorted by z-order, since the first loop stops at the first
    // child that is not negative. With leaf children at z -1, 0 and 2, the child at -1 gets 0, the
    // node itself 1, and the other two 2 and 3.
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        numberInDrawOrder(*children[i], next, order);
    }
    order[&node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(*children[i], next, order);
    }
}

// A handler has just one of its two pointers set, so one test serves both lists. An object
// implementing both interfaces has a different address for each, so its two roles are registered
// and removed separately.
bool sameDelegate(const void* delegate, const void* targeted, const void* standard) {
    return delegate == targeted || delegate == standard;
}
}  // namespace

TouchDispatcher& TouchDispatcher::instance() {
    return Current<TouchDispatcher>::get();
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, Node* node, int priority,
                                          bool swallows) {
    // A handler marked as removed does not count as registered, so a delegate removed and added
    // again within one dispatch gets a fresh handler with no claimed touches.
    if (!delegate || isRegistered(delegate)) {
        return;
    }
    Handler h;
    h.targeted = delegate;
    h.node = node;
    h.priority = priority;
    h.swallows = swallows;
    (dispatching_ ? pendingAdds_ : targeted_).push_back(std::move(h));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, Node* node, int priority) {
    if (!delegate || isRegistered(delegate)) {
        return;
    }
    Handler h;
    h.standard = delegate;
    h.node = node;
    h.priority = priority;
    if (dispatching_) {
        pendingAdds_.push_back(std::move(h));
        return;
    }
    // upper_bound finds the place after all equal priorities, so equals are called in the order
    // they were added. With priorities 0, 5, 5 in the list, a new 5 goes to the end and a new 0
    // goes to index 1.
    const auto at = std::upper_bound(standard_.begin(), standard_.end(), priority,
                                     [](int p, const Handler& other) { return p < other.priority; });
    standard_.insert(at, std::move(h));
}

bool TouchDispatcher::registered(const void* delegate) const {
    auto registered = [delegate](const Handler& h) {
        return !h.removed && sameDelegate(delegate, h.targeted, h.standard);
    };
    return std::any_of(targeted_.begin(), targeted_.end(), registered) ||
           std::any_of(standard_.begin(), standard_.end(), registered) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), registered);
}

void TouchDispatcher::remove(const void* delegate) {
    auto matches = [delegate](const Handler& h) { return sameDelegate(delegate, h.targeted, h.standard); };
    // Nothing iterates over the waiting additions during a dispatch, so they can be erased at
    // once. A delegate added and removed within the same event therefore never enters a list.
    std::erase_if(pendingAdds_, matches);
    if (dispatching_) {
        // dispatch() is walking these lists by index, and erasing here would shift the handlers
        // under it. The mark makes it skip them until flushPending() erases them.
        for (auto* list : {&targeted_, &standard_}) {
            for (Handler& h : *list) {
                h.removed = h.removed || matches(h);
            }
        }
        return;
    }
    std::erase_if(targeted_, matches);
    std::erase_if(standard_, matches);
}

void TouchDispatcher::removeAllDelegates() {
    pendingAdds_.clear();
    if (dispatching_) {
        for (auto* list : {&targeted_, &standard_}) {
            for (Handler& h : *list) {
                h.removed = true;
            }
        }
        return;
    }
    targeted_.clear();
    standard_.clear();
    // With the touches forgotten, a later move or end for a finger still down finds no entry and
    // is ignored.
    touches_.clear();
}

void TouchDispatcher::flushPending() {
    std::erase_if(targeted_, [](const Handler& h) { return h.removed; });
    std::erase_if(standard_, [](const Handler& h) { return h.removed; });
    // The additions must leave pendingAdds_ before they are replayed: isRegistered() searches that
    // list too, so each would be found there and turned away as a duplicate.
    std::vector<Handler> adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (Handler& h : adds) {
        if (h.targeted) {
            addTargetedDelegate(h.targeted, h.node, h.priority, h.swallows);
        } else {
            addStandardDelegate(h.standard, h.node, h.priority);
        }
    }
}

// Runs for every dispatched event, because the scene tree may have changed since the last one.
// Handlers with priority and draw order (0, 3), (0, 7) and (-1, 1) end up as (-1, 1), (0, 7), (0,
// 3). A node outside the running scene keeps -1 and comes after the drawn nodes of its priority.
void TouchDispatcher::sortTargeted() {
    std::unordered_map<const Node*, long long> order;
    if (Scene* scene = Director::instance().runningScene()) {
        long long next = 0;
        numberInDrawOrder(*scene, next, order);
    }
    for (Handler& h : targeted_) {
        const auto it = order.find(h.node);
        h.drawOrder = it == order.end() ? -1 : it->second;
    }
    std::stable_sort(targeted_.begin(), targeted_.end(), [](const Handler& a, const Handler& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.drawOrder > b.drawOrder;
    });
}

void TouchDispatcher::touchesBegan(const std::vector<Point>& points) {
    dispatch(Phase::Began, points);
}
void TouchDispatcher::touchesMoved(const std::vector<Point>& points) {
    dispatch(Phase::Moved, points);
}
void TouchDispatcher::touchesEnded(const std::vector<Point>& points) {
    dispatch(Phase::Ended, points);
}
void TouchDispatcher::touchesCancelled(const std::vector<Point>& points) {
    dispatch(Phase::Cancelled, points);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Point>& points) {
    const bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;
    // These references keep each Touch alive through the callbacks, whatever happens to touches_
    // meanwhile; the lists given to delegates hold plain pointers.
    std::vector<Ptr<Touch>> changed;
    for (const Point& p : points) {
        if (phase == Phase::Began) {
            Ptr<Touch> touch = make<Touch>(p.id, p.viewPixels);
            touches_[p.id] = touch;
            changed.push_back(touch);
        } else if (auto it = touches_.find(p.id); it != touches_.end()) {
            // Positions are updated before the check below, so a finger that moves while touches
            // are off still has its current place. An id with no entry is skipped.
            it->second->moveTo(p.viewPixels);
            changed.push_back(it->second);
        }
    }
    const Director& director = Director::instance();
    if (director.isInTransition() || director.isWaitingForScene() || changed.empty() || dispatching_) {
        // Touches are off while a transition runs or a new scene is awaited: what begins now is never
        // claimed.
        if (finishing) {
            for (const Ptr<Touch>& t : changed) {
                touches_.erase(t->id());
            }
        }
        return;
    }

    dispatching_ = true;
    sortTargeted();
    // Starts with every changed touch and loses those that are swallowed; what is left goes to the
    // standard delegates.
    TouchList remaining;
    for (const Ptr<Touch>& t : changed) {
        remaining.push_back(t.get());
    }
    for (const Ptr<Touch>& touch : changed) {
        for (std::size_t i = 0; i < targeted_.size(); ++i) {
            if (targeted_[i].removed) {
                continue;
            }
            // The callback may take the node out of the scene, and this reference holds it until
            // the loop step ends.
            Ptr<Node> keep(targeted_[i].node);
            TargetedTouchDelegate* delegate = targeted_[i].targeted;
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = delegate->touchBegan(touch.get());
                // The delegate may have removed itself inside touchBegan. Its claim is then not
                // recorded, but the touch still counts as claimed for the swallowing below.
                if (claimed && !targeted_[i].removed) {
                    targeted_[i].claimed.push_back(touch->id());
                }
            } else if (std::find(targeted_[i].claimed.begin(), targeted_[i].claimed.end(), touch->id()) !=
                       targeted_[i].claimed.end()) {
                claimed = true;
                if (finishing) {
                    std::erase(targeted_[i].claimed, touch->id());
                }
                switch (phase) {
                    case Phase::Moved:
                        delegate->touchMoved(touch.get());
                        break;
                    case Phase::Ended:
                        delegate->touchEnded(touch.get());
                        break;
                    // Only Cancelled gets here, since Began took the branch above.
                    default:
                        delegate->touchCancelled(touch.get());
                        break;
                }
            }
            // Stops this touch only; the next one starts again at the first handler. If fingers 1
            // and 2 begin together and a swallowing delegate claims 1, later delegates are asked
            // about 2 alone and the standard ones receive just 2.
            if (claimed && targeted_[i].swallows) {
                std::erase(remaining, touch.get());
                break;
            }
        }
    }
    if (!remaining.empty()) {
        for (std::size_t i = 0; i < standard_.size(); ++i) {
            if (standard_[i].removed) {
                continue;
            }
            // A standard delegate hears a touch's later phases only if it heard it begin: one
            // added since (a new scene's layer), or a touch that began while touches were off,
            // would otherwise get a move or an end out of nowhere.
            TouchList heard;
            std::vector<int>& seen = standard_[i].claimed;
            // Builds this delegate's own share of the event. If fingers 1 and 2 move and it heard
            // only 2 begin, heard holds just 2. An ending touch is still passed on, but its id is
            // dropped so that it can be used again.
            for (Touch* t : remaining) {
                const bool known = std::find(seen.begin(), seen.end(), t->id()) != seen.end();
                if (phase == Phase::Began) {
                    seen.push_back(t->id());
                } else if (!known) {
                    continue;
                } else if (finishing) {
                    std::erase(seen, t->id());
                }
                heard.push_back(t);
            }
            if (heard.empty()) {
                continue;
            }
            Ptr<Node> keep(standard_[i].node);
            StandardTouchDelegate* delegate = standard_[i].standard;
            switch (phase) {
                case Phase::Began:
                    delegate->touchesBegan(heard);
                    break;
                case Phase::Moved:
                    delegate->touchesMoved(heard);
                    break;
                case Phase::Ended:
                    delegate->touchesEnded(heard);
                    break;
                case Phase::Cancelled:
                    delegate->touchesCancelled(heard);
                    break;
            }
        }
    }
    // Has to be cleared before flushPending(), or the additions replayed there would be queued
    // again instead of entering the lists.
    dispatching_ = false;
    if (finishing) {
        for (const Ptr<Touch>& t : changed) {
            touches_.erase(t->id());
        }
    }
    flushPending();
}

}  // namespace eng

/*
 * Links nodes into a tree and carries placement, drawing, entry, exit and cleanup down through it.
 * A child joining a running parent gets its entry callbacks at once, and a running child gets its
 * exit callbacks before the link is cut. Actions sit in the node's own list, with the director's
 * action manager told which node to drive; timers sit in the director's scheduler, and
 * `hasTimers_` notes that it may hold some. Callbacks can change the tree or the actions during a
 * walk, so the code copies lists, searches again or leaves null slots.
 */
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionManager.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scheduler.hpp"

namespace eng {

Ptr<Node> Node::create() {
    return make<Node>();
}

Node::Node() = default;

// Children can outlive the node when something else holds a reference, so their raw back pointers
// are cleared first; they would dangle otherwise. The children get no exit callbacks or cleanup
// from here.
Node::~Node() {
    for (const Ptr<Node>& child : children_) {
        child->parent_ = nullptr;
    }
    // Tear down what refers back to us without retaining: the action list and the timers.
    stopAllActions();
    // The scheduler names its targets by raw pointer, so a timer left behind would fire into a
    // destroyed node.
    if (hasTimers_) {
        Director::instance().scheduler().unscheduleAll(this);
    }
}

// --- tree -------------------------------------------------------------------------------------------

void Node::insertChild(const Ptr<Node>& child, int zOrder) {
    child->zOrder_ = zOrder;
    // Finds the first child with a greater z-order, which puts the newcomer after its equals:
    // adding z 0 to children at -1, 0, 0, 5 gives index 3.
    const auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const Ptr<Node>& c) { return z < c->zOrder_; });
    children_.insert(at, child);
}

// All refusals come before the first change, so a rejected call leaves both nodes as they were.
void Node::addChild(const Ptr<Node>& child, int zOrder, int tag) {
    if (!child || child.get() == this) {
        logError("addChild: a node cannot be added to itself or be null");
        return;
    }
    if (child->parent_) {
        logError("addChild: the %s already has a parent", child->typeName().c_str());
        return;
    }
    // Climbs from this node to the root; meeting the child on the way means it is an ancestor. If
    // A holds B, B.addChild(A) finds A one step up. A cycle would make upward walks such as
    // nodeToWorldTransform endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            logError("addChild: adding a node under its own descendant would make a cycle");
            return;
        }
    }
    insertChild(child, zOrder);
    // kNoTag keeps the tag the child already has rather than clearing it. The tag must be final
    // before indexTag reads it.
    if (tag != kNoTag) {
        child->tag_ = tag;
    }
    child->parent_ = this;
    indexTag(child.get());
    // Done last, so the callbacks find parent, order and tag in place. Under a parent that is not
    // running, the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Returns the size of the list when the child is not there; callers test for that before indexing.
std::size_t Node::indexOfChild(const Node* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    return children_.size();
}

// Callbacks and cleanup run while the child is still linked, so they can reach the parent. Without
// cleanup the child keeps its actions and timers, held back while it is not running, and can be
// added again later.
void Node::detachChild(std::size_t index, bool cleanup) {
    Ptr<Node> child = children_[index];  // keeps it alive through its exit callbacks
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit callbacks may have moved things around: find the child again.
    const std::size_t at = indexOfChild(child.get());
    // If a callback already removed the child, the nested call has done the unlinking. Repeating
    // it would count the tag down twice and could clear the link to a new parent.
    if (at < children_.size()) {
        child->parent_ = nullptr;
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
        unindexTag(child.get());
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    const std::size_t index = indexOfChild(child);
    if (index < children_.size()) {
        detachChild(index, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Looks at the list afresh on each turn because exit callbacks may change it; children they
    // add are removed as well.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

// The parent may hold the last reference, and then the node is gone when this returns.
void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    const std::size_t index = indexOfChild(child);
    if (index == children_.size()) {
        return;
    }
    // Holds the child while it is out of the list. Parent link, tag index and running state stay
    // as they are, so no callbacks are run.
    Ptr<Node> keep = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    insertChild(keep, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children are not in the index, so they take a scan.
    if (tag == kNoTag) {
        return firstWithTag(tag);
    }
    const auto entry = tagged_.find(tag);
    if (entry == tagged_.end()) {
        return nullptr;
    }
    // `only` can be trusted just while the count is 1; with shared tags, the scan finds the first
    // in drawing order.
    return entry->second.count == 1 ? entry->second.only : firstWithTag(tag);
}

void Node::setTag(int tag) {
    if (tag == tag_) {
        return;
    }
    // The index is keyed by the child's current tag, so the old entry must go before `tag_`
    // changes and the new one be made after.
    if (parent_) {
        parent_->unindexTag(this);
    }
    tag_ = tag;
    if (parent_) {
        parent_->indexTag(this);
    }
}

Node* Node::firstWithTag(int tag) const {
    for (const Ptr<Node>& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::indexTag(Node* child) {
    if (child->tag_ == kNoTag) {
        return;
    }
    // An existing entry is left untouched by try_emplace, so a second child with the tag raises
    // the count to 2 while `only` still names the first.
    Tagged& entry = tagged_.try_emplace(child->tag_, Tagged{child, 0}).first->second;
    ++entry.count;
}

// After the child left the children, or before its tag changes.
void Node::unindexTag(const Node* child) {
    const auto entry = tagged_.find(child->tag_);
    if (entry == tagged_.end()) {
        return;
    }
    if (--entry->second.count == 0) {
        tagged_.erase(entry);
    } else if (entry->second.count == 1) {
        // The one left: the first with the tag that is not the child going.
        for (const Ptr<Node>& c : children_) {
            // The child going is still in the list when setTag calls, but already out of it when
            // detachChild does; the test covers both.
            if (c.get() != child && c->tag_ == child->tag_) {
                entry->second.only = c.get();
                break;
            }
        }
    }
}

// --- transform --------------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // T(position) · R(rotation, clockwise) · S(scale) · T(-anchor)
    const Vec2 anchor = anchorPointInPoints();
    // Goes through the virtual getters, so a node whose position or rotation comes from elsewhere
    // is placed correctly.
    Vec2 p = position();
    if (ignoreAnchorForPosition_) {
        p += anchor;
    }
    float cs = 1, sn = 0;
    if (const float degrees = rotation(); degrees != 0) {
        const float r = degreesToRadians(degrees);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    AffineTransform t{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
    // Picks the translation that lands the anchor on p. With anchor (50, 25), scale 2, no rotation
    // and p (200, 100), tx is 200 - 100 = 100 and ty is 100 - 50 = 50, so node point (50, 25) maps
    // to (200, 100).
    t.tx = p.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = p.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The ancestor's matrix goes on the left because it applies after those below it.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{{0, 0}, contentSize_});
}

std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    std::string name = classNameOf(mangled);
    return name.empty() ? mangled : name;
}

std::string classNameOf(std::string_view mangled) {
    // What is open around a character: N...E a nested name, I...E template arguments, Z...E the
    // function a local class is in, F...E a function type.
    std::string open;
    std::string_view last;
    const auto digit = [&](std::size_t at) {
        return at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9';
    };
    // For "N3eng6SpriteE", N opens, "eng" and then "Sprite" become `last`, and E closes, leaving
    // "Sprite". Each identifier overwrites the one before, so the innermost name wins.
    for (std::size_t i = 0; i < mangled.size();) {
        const char c = mangled[i];
        if (digit(i)) {  // <length><identifier>
            std::size_t length = 0;
            for (; digit(i); ++i) {
                length = length * 10 + static_cast<std::size_t>(mangled[i] - '0');
            }
            if (length > mangled.size() - i) {
                return {};
            }
            // Names inside template arguments are skipped, so an instance keeps its template's
            // name.
            if (open.find('I') == std::string::npos) {
                last = mangled.substr(i, length);
            }
            i += length;
            continue;
        }
        ++i;
        if (c == 'N' || c == 'I' || c == 'Z' || c == 'F') {
            open.push_back(c);
        } else if (c == 'E') {
            if (open.empty()) {
                return {};
            }
            open.pop_back();
        } else if ((c == 'S' && i < mangled.size() &&
                    std::string_view("tabsiod").find(mangled[i]) != std::string_view::npos) ||
                   ((c == 'C' || c == 'D') && digit(i))) {
            // std:: or one of its abbreviations (St, Sa), or a constructor's or destructor's name (C1,
            // D0) in the function of a local class
            ++i;
        } else if (c == 'S' || c == 'T' || c == '_' || c == 'A') {
            // A substitution (S0_), a template parameter (T_), a local class's number (_0, __12_) or an
            // array's size (A5_): digits that are no length, up to a '_'.
            while (i < mangled.size() && mangled[i] != '_' &&
                   (digit(i) || (mangled[i] >= 'A' && mangled[i] <= 'Z'))) {
                // Capital letters count too, since substitution numbers are written in base 36.
                // Left unread, the 1 of "S1_" would pass for an identifier's length.
                ++i;
            }
            i += i < mangled.size() && mangled[i] == '_' && c != '_' ? 1 : 0;
        } else if (c == 'L') {  // a literal: L<type><value>E
            // Jumps past the literal's own E, which would otherwise close an outer bracket, and
            // past digits that are a value and not a length.
            i = mangled.find('E', i);
            i = i == std::string_view::npos ? mangled.size() : i + 1;
        }
    }
    // Anything still open means the name was cut short or misread.
    return open.empty() ? std::string(last) : std::string();
}

// --- drawing ----------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) {
        return;
    }
    const AffineTransform world = parentToWorld * nodeToParentTransform();
    std::size_t i = 0;
    // The list is sorted by z-order, so the negative ones form a prefix and the second loop
    // resumes from the same index.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- life cycle -------------------------------------------------------------------------------------

namespace {
// Callbacks may add or remove children while we walk them: walk a copy, and skip children that
// have left in the meantime.
template <class F>
void forEachChild(Node& node, F&& f) {
    if (node.children().empty()) {
        return;
    }
    // The copied references also keep each child alive until the walk ends.
    const std::vector<Ptr<Node>> snapshot = node.children();
    for (const Ptr<Node>& child : snapshot) {
        if (child->parent() == &node) {
            f(*child);
        }
    }
}
}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild; the snapshot
    // does not contain it.
    running_ = true;
    forEachChild(*this, [](Node& c) { c.onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(*this, [](Node& c) { c.onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(*this, [](Node& c) { c.onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit callback is not entered.
    running_ = false;
    forEachChild(*this, [](Node& c) { c.onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(*this, [](Node& c) { c.cleanup(); });
}

// --- actions ----------------------------------------------------------------------------------------

Action* Node::runAction(const Ptr<Action>& action) {
    if (!action) {
        return nullptr;
    }
    if (action->target() && action->target() != this) {
        logError("runAction: the action already runs on another node; run a new action instead");
        return nullptr;
    }
    ActionManager& manager = Director::instance().actionManager();
    if (action->target() == this) {
        // Empties the old slot first, so the action is not listed and counted twice.
        stopAction(action.get());  // running it again restarts it
    }
    action->addedTick_ = manager.tick();
    // Listed and counted before it starts, so a stopAction from within startWithTarget can find
    // it.
    actions_.push_back(action);
    ++liveActions_;
    manager.add(this);
    action->startWithTarget(this);
    return action.get();
}

void Node::stopAction(Action* action) {
    for (Ptr<Action>& slot : actions_) {
        if (slot.get() == action) {
            // Emptied before stop() runs, so a nested call for the same action finds no slot and
            // cannot lower the count twice.
            Ptr<Action> stopped = std::move(slot);  // the slot stays (null) for a walk in progress
            --liveActions_;
            stopped->stop();
            break;
        }
    }
    if (liveActions_ == 0 && actionSlot_ >= 0) {
        Director::instance().actionManager().remove(this);
    }
}

void Node::stopAllActions() {
    if (actions_.empty()) {
        return;
    }
    for (Ptr<Action>& slot : actions_) {
        if (slot) {
            Ptr<Action> stopped = std::move(slot);
            stopped->stop();
        }
    }
    liveActions_ = 0;
    if (actionSlot_ >= 0) {
        Director::instance().actionManager().remove(this);
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

Action* Node::getActionByTag(int tag) const {
    for (const Ptr<Action>& a : actions_) {
        // Stopped actions leave null slots, hence the check; the earliest run with the tag is
        // found.
        if (a && a->tag() == tag) {
            return a.get();
        }
    }
    return nullptr;
}

std::size_t Node::numberOfRunningActions() const {
    // The list's size would count the null slots too.
    return liveActions_;
}

// --- timers -----------------------------------------------------------------------------------------

void Node::schedule(Selector selector, float interval, unsigned repeat, float delay) {
    // Stays set when a single selector is unscheduled, as others may remain;
    // unscheduleAllSelectors clears it.
    hasTimers_ = true;
    Director::instance().scheduler().schedule(this, selector, interval, repeat, delay);
}

void Node::scheduleOnce(Selector selector, float delay) {
    // Repeat 0 means one call in all, made once the delay is over.
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(Selector selector) {
    if (hasTimers_) {
        Director::instance().scheduler().unschedule(this, selector);
    }
}

void Node::unscheduleAllSelectors() {
    if (hasTimers_) {
        Director::instance().scheduler().unscheduleAll(this);
        hasTimers_ = false;
    }
}

bool Node::isScheduled(Selector selector) const {
    return hasTimers_ && Director::instance().scheduler().isScheduled(this, selector);
}

void Node::scheduleUpdate() {
    // A pointer to a virtual method dispatches to the override, so derived classes get their own
    // update called.
    schedule(&Node::update, 0);
}
void Node::unscheduleUpdate() {
    unschedule(&Node::update);
}
void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    // Affects this node alone: children have their own flag. Leaving and entering the scene do not
    // reset it.
    paused_ = true;
}
void Node::resumeSchedulerAndActions() {
    paused_ = false;
}

}  // namespace eng

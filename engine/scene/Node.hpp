#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"

namespace eng {

class Action;
class Renderer;

/// A node of the scene tree: a transform (position, anchor, size, scale, rotation), visibility,
/// colour and opacity, a z-ordered list of children it owns, and the actions and timers it runs.
///
/// Positions are in the parent's space. The anchor is a fraction of the content size; the node
/// scales and rotates about it and, unless `ignoresAnchorPointForPosition`, the anchor is the point
/// placed at the position. Rotation is in degrees, clockwise.
///
/// Lifetime: a parent holds its children. Removing a node with cleanup stops its actions and timers
/// (recursively); a node that dies takes its actions and timers with it.
class Node : public Ref {
public:
    /// A timer callback: a method of the node's class taking the seconds since its last call.
    using Selector = void (Node::*)(float);
    static constexpr int kNoTag = -1;

    static Ptr<Node> create();
    Node();
    ~Node() override;

    // --- tree ---------------------------------------------------------------------------------------

    /// Adds a child at the z-order given; among equal z-orders children keep their order of arrival.
    /// A child that already has a parent is refused (logged).
    void addChild(const Ptr<Node>& child, int zOrder = 0, int tag = kNoTag);
    /// Removes a child; with cleanup its actions and timers (and its children's) are stopped.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// Moves a child to another z-order; it becomes the last arrival at that z-order.
    void reorderChild(Node* child, int zOrder);
    /// First child with the tag, in drawing order, or null. Found through an index of the tagged
    /// children, so the time does not grow with their number (unless several share the tag).
    Node* getChildByTag(int tag) const;
    const std::vector<Ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    int zOrder() const { return zOrder_; }
    int tag() const { return tag_; }
    void setTag(int tag);

    // --- transform ----------------------------------------------------------------------------------

    /// Virtual so that a node driven by something else (a physics body) can answer for itself.
    virtual Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position().y}); }
    void setPositionY(float y) { setPosition(Vec2{position().x, y}); }

    /// Anchor as fractions of the content size: (0, 0) lower-left, (0.5, 0.5) centre.
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }
    Vec2 anchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    /// When true the position is that of the lower-left corner, and the anchor only centres scale and
    /// rotation.
    bool ignoresAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The x scale; meant for nodes scaled uniformly.
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float sx) { scaleX_ = sx; }
    void setScaleY(float sy) { scaleY_ = sy; }

    /// Degrees, clockwise.
    virtual float rotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }

    /// Node space to parent space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    /// Node space to world (window points) through every ancestor.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    /// A window point into node space (NaN when some ancestor is scaled to 0).
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    /// The content rectangle in the parent's space; empty when a scale is 0.
    Rect boundingBox() const;

    // --- look ---------------------------------------------------------------------------------------

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// 0 transparent … 255 opaque.
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    /// Tint; white leaves the picture as it is.
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }

    /// Class name of the node as the dump and the trace show it ("Sprite", "HelloWorld").
    std::string typeName() const;

    // --- drawing ------------------------------------------------------------------------------------

    /// Draws the node and its children: children below z 0 first, then the node, then the rest.
    /// `parentToWorld` is the parent's node-to-world transform. Invisible nodes draw nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node itself; `nodeToWorld` is its own node-to-world transform. Nothing for a plain node.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // --- life cycle ---------------------------------------------------------------------------------

    /// True while the node is in the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }
    /// The node's actions and timers run only while this is true.
    bool isActive() const { return running_ && !paused_; }

    /// Called when the node joins the running scene; overrides call the base first.
    virtual void onEnter();
    /// Called when a transition into the node's scene has ended (at once when there is none).
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition away from the node's scene starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; overrides call the base.
    virtual void onExit();
    /// Stops every action and timer of the node and its descendants.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------------------------------

    /// Runs an action on the node, which holds it until it ends or is stopped. The action starts
    /// at once and advances from the next frame. Returns the action.
    Action* runAction(const Ptr<Action>& action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------------------

    static constexpr unsigned kRepeatForever = 0xffffffffu;
    /// Calls `selector` every `interval` seconds (0: every frame), first after `delay`, `repeat` + 1
    /// times in all (kRepeatForever: until unscheduled). Scheduling a selector again replaces its timer.
    void schedule(Selector selector, float interval = 0, unsigned repeat = kRepeatForever, float delay = 0);
    /// Calls `selector` once, `delay` seconds from now.
    void scheduleOnce(Selector selector, float delay);
    void unschedule(Selector selector);
    void unscheduleAllSelectors();
    bool isScheduled(Selector selector) const;
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    /// Methods of derived classes as selectors: `sel(&HelloWorld::changeView)`.
    template <class T>
    static Selector sel(void (T::*method)(float)) {
        return static_cast<Selector>(method);
    }
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        schedule(sel(method), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce(sel(method), delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(sel(method));
    }

    /// Holds back (or lets go again) the node's actions and timers, keeping their state.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

private:
    friend class ActionManager;

    void insertChild(const Ptr<Node>& child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOfChild(const Node* child) const;
    void indexTag(Node* child);
    void unindexTag(const Node* child);
    Node* firstWithTag(int tag) const;

    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;  // sorted by z-order, stable by arrival
    // The children with each tag (kNoTag is not kept): how many, and which one while only one has it.
    struct Tagged {
        Node* only;
        int count;
    };
    std::unordered_map<int, Tagged> tagged_;
    int zOrder_ = 0;
    int tag_ = kNoTag;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;

    bool running_ = false;
    bool paused_ = false;

    // Actions run by this node, in the order they were run; stopped ones are null until the
    // action manager compacts the list (it may be walking it).
    std::vector<Ptr<Action>> actions_;
    std::size_t liveActions_ = 0;
    int actionSlot_ = -1;     // index in the action manager's target list, -1 when absent
    bool hasTimers_ = false;  // some timer of the scheduler names this node
};

/// A class's own name, without its namespaces, enclosing classes or function, from its mangled
/// type name (the Itanium C++ ABI's, which every host's compiler uses: typeid(...).name()):
/// "N3eng6SpriteE" is "Sprite"; a class template's instance is named by its template. Empty when
/// the name cannot be read. (Not the C++ library's demangler: that is a tenth of the web page's code.)
std::string classNameOf(std::string_view mangled);

}  // namespace eng

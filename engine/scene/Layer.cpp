/*
 * Keeps a layer's entries in the input delegate lists in step with its enabled flags and its time
 * in the running scene. The setters store a flag and adjust the registration at once; onEnter
 * joins the lists the flags ask for, while onExit and the destructor leave them all. The flags
 * survive an exit, so a layer that enters again gets its input back without being set up anew.
 */
#include "engine/scene/Layer.hpp"

#include "engine/scene/Director.hpp"

namespace eng {

Ptr<Layer> Layer::create() {
    return make<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // Read once here: a later change of the design size does not resize the layer.
    setContentSize(Director::instance().winSize());
}

namespace {
// Joins or leaves one of the input delegate lists; a layer is listed only while it runs.
template <class Delegate>
void follow(DelegateList<Delegate>& list, Delegate* delegate, Node* node, bool enabled) {
    // Enabling a layer that is not running adds nothing yet; onEnter comes back here with the
    // stored flag.
    if (enabled && node->isRunning()) {
        list.add(delegate, node);
    } else if (!enabled) {
        list.remove(delegate);
    }
}
}  // namespace

// A layer that dies while registered (never properly exited) must not be called again.
Layer::~Layer() {
    leaveDispatchers();
}

void Layer::leaveDispatchers() {
    TouchDispatcher::instance().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    TouchDispatcher::instance().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    keypadDelegates().remove(this);
    accelerometerDelegates().remove(this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    if (touchMode_ == TouchMode::AllAtOnce) {
        dispatcher.addStandardDelegate(this, this, 0);
    } else {
        dispatcher.addTargetedDelegate(this, this, touchPriority_, true);
    }
}

void Layer::updateTouchRegistration() {
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    // Both kinds are removed because touchMode_ may just have changed, which leaves the old entry
    // under the other mode.
    dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    if (touchEnabled_ && isRunning()) {
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ != enabled) {
        touchEnabled_ = enabled;
        updateTouchRegistration();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ != mode) {
        touchMode_ = mode;
        updateTouchRegistration();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ != priority) {
        touchPriority_ = priority;
        updateTouchRegistration();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
    follow<KeypadDelegate>(keypadDelegates(), this, this, enabled);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    accelerometerEnabled_ = enabled;
    follow<AccelerometerDelegate>(accelerometerDelegates(), this, this, enabled);
}

void Layer::onEnter() {
    if (touchEnabled_) {
        registerWithTouchDispatcher();
    }
    Node::onEnter();
    // Must follow Node::onEnter, which sets the running flag that follow checks; any earlier and
    // nothing would be added.
    follow<KeypadDelegate>(keypadDelegates(), this, this, keypadEnabled_);
    follow<AccelerometerDelegate>(accelerometerDelegates(), this, this, accelerometerEnabled_);
}

void Layer::onExit() {
    leaveDispatchers();
    Node::onExit();
}

}  // namespace eng

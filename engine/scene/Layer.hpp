#pragma once

#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// How a layer wants its touches.
enum class TouchMode {
    AllAtOnce,  ///< began/moved/ended/cancelled with the set of touches that changed
    OneByOne,   ///< one touch at a time, claimed on began (with a priority; swallowed)
};

/// A window-sized node whose position is its lower-left corner and which scales and rotates about
/// its centre. It takes input while it is in the running scene and the input is enabled: touches
/// (all at once, or one by one with a priority), the Back key and the accelerometer. Enabling or
/// disabling takes effect at once, also in the middle of a touch.
class Layer : public Node,
              public TargetedTouchDelegate,
              public StandardTouchDelegate,
              public KeypadDelegate,
              public AccelerometerDelegate {
public:
    static Ptr<Layer> create();
    Layer();
    ~Layer() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    TouchMode touchMode() const { return touchMode_; }
    void setTouchMode(TouchMode mode);
    /// Priority of a one-by-one layer (lower is asked first).
    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);

    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setKeypadEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void setAccelerometerEnabled(bool enabled);

    /// Registers the layer with the touch dispatcher; called when it enters with touches enabled
    /// (and when they are enabled while it runs). Menus override it to choose priority and swallowing.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    // Touch handlers, for the mode chosen: one by one (claim by returning true) or all at once.
    bool touchBegan(Touch*) override { return false; }

private:
    void updateTouchRegistration();
    void leaveDispatchers();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

}  // namespace eng

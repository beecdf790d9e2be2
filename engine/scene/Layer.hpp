#pragma once

#include "engine/scene/Node.hpp"

namespace eng {

/// How a layer wants its touches.
enum class TouchMode {
    AllAtOnce,  ///< began/moved/ended/cancelled with the set of touches that changed
    OneByOne,   ///< one touch at a time, claimed on began (with a priority and a swallow flag)
};

/// A window-sized node whose position is its lower-left corner and which scales and rotates about
/// its centre. It carries the input flags: touches, the Back key (keypad) and the accelerometer;
/// the input dispatchers read them and deliver to the layer while they are set.
class Layer : public Node {
public:
    static Ptr<Layer> create();
    Layer();

    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    TouchMode touchMode() const { return touchMode_; }
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    /// Priority of a one-by-one layer (lower is asked first).
    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }

    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    virtual void setAccelerometerEnabled(bool enabled) { accelerometerEnabled_ = enabled; }

private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

}  // namespace eng

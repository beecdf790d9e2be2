#include "engine/input/InputDelegates.hpp"

#include "engine/base/Current.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace eng {

DelegateList<KeypadDelegate>& keypadDelegates() {
    return Current<DelegateList<KeypadDelegate>>::get();
}

DelegateList<AccelerometerDelegate>& accelerometerDelegates() {
    return Current<DelegateList<AccelerometerDelegate>>::get();
}

void dispatchBackKey() {
    // While one scene replaces another both are on screen and both listen; the key would reach
    // the leaving scene (which would leave a second time) and the arriving one at once. It is
    // dropped, as touches are: the player sees the change already under way.
    if (Director::instance().isInTransition()) {
        logDebug("Back key dropped: a scene transition is running");
        return;
    }
    keypadDelegates().deliver([](KeypadDelegate& d) { d.keyBackClicked(); });
}

void dispatchAcceleration(const Acceleration& reading) {
    accelerometerDelegates().deliver([&](AccelerometerDelegate& d) { d.didAccelerate(reading); });
}

}  // namespace eng

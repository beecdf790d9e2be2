#include "engine/input/InputDelegates.hpp"

namespace eng {

DelegateList<KeypadDelegate>& keypadDelegates() {
    static DelegateList<KeypadDelegate> list;
    return list;
}

DelegateList<AccelerometerDelegate>& accelerometerDelegates() {
    static DelegateList<AccelerometerDelegate> list;
    return list;
}

void dispatchBackKey() {
    keypadDelegates().deliver([](KeypadDelegate& d) { d.keyBackClicked(); });
}

void dispatchAcceleration(const Acceleration& reading) {
    accelerometerDelegates().deliver([&](AccelerometerDelegate& d) { d.didAccelerate(reading); });
}

}  // namespace eng

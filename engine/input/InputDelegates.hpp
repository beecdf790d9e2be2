#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// One accelerometer reading: gravity along the device's axes in g, and the time in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    /// The Back key.
    virtual void keyBackClicked() {}
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration&) {}
};

/// Delegates of one kind of event, called in the order they were added. Delegates added or
/// removed while an event is delivered take effect safely: a removed one is not called again.
template <class Delegate>
class DelegateList {
public:
    void add(Delegate* delegate, Node* node) {
        if (delegate && !contains(delegate)) {
            entries_.push_back({delegate, node});
        }
    }
    void remove(const Delegate* delegate) {
        std::erase_if(entries_, [delegate](const Entry& e) { return e.delegate == delegate; });
    }
    bool contains(const Delegate* delegate) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [delegate](const Entry& e) { return e.delegate == delegate; });
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    /// Calls `call(delegate)` for each delegate registered when the event started and still registered.
    template <class Call>
    void deliver(Call&& call) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (contains(e.delegate)) {
                Ptr<Node> keep(e.node);
                call(*e.delegate);
            }
        }
    }

private:
    struct Entry {
        Delegate* delegate;
        Node* node;
    };
    std::vector<Entry> entries_;
};

/// The Back key's delegates (layers with the keypad enabled).
DelegateList<KeypadDelegate>& keypadDelegates();
/// The accelerometer's delegates (layers with the accelerometer enabled).
DelegateList<AccelerometerDelegate>& accelerometerDelegates();

/// Platform events.
void dispatchBackKey();
void dispatchAcceleration(const Acceleration& reading);

}  // namespace eng

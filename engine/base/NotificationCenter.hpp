#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.hpp"

namespace eng {

/// Named notifications with an optional object, delivered at once to every observer of the name,
/// in the order the observers were added. Observers added or removed while a notification is being
/// posted take effect safely: a removed observer is not called again, an added one waits for the
/// next post.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& instance();

    /// Adds an observer; `observer` is only a key for removal and is not retained.
    void addObserver(const void* observer, std::string name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    void post(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;
    void clear();

private:
    struct Entry {
        const void* observer;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng

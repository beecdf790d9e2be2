/*
 * Keeps observers in one list and calls the matching ones from inside post(), before it returns.
 * Entries are shared between the list and any delivery under way, and a removal also sets the
 * entry's flag, which post() reads just before calling it. Nothing is locked, so calls must not
 * overlap across threads.
 */
#include "engine/base/NotificationCenter.hpp"

#include "engine/base/Current.hpp"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::instance() {
    return Current<NotificationCenter>::get();
}

void NotificationCenter::addObserver(const void* observer, std::string name, Handler handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{observer, std::move(name), std::move(handler)}));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        const bool match = e->observer == observer && e->name == name;
        // A running post() may still hold this entry in its snapshot, and the flag is how it
        // learns of the removal.
        e->removed = e->removed || match;
        return match;
    });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        const bool match = e->observer == observer;
        e->removed = e->removed || match;
        return match;
    });
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    // Walk a snapshot: handlers may add or remove observers while we deliver.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_) {
        if (e->name == name) {
            snapshot.push_back(e);
        }
    }
    // Keeps the object alive until the last handler returns, even if one drops its reference.
    Ptr<Ref> keep(object);
    for (const auto& e : snapshot) {
        if (!e->removed) {
            e->handler(object);
        }
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->name == name; }));
}

void NotificationCenter::clear() {
    // Marking first lets a handler call clear() and end the delivery under way.
    for (const auto& e : entries_) {
        e->removed = true;
    }
    entries_.clear();
}

}  // namespace eng

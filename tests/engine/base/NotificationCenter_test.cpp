/*
 * Exercises delivery by name: the order of registration, changes a handler makes while a post is
 * running, and the life of the object passed along. Observers are told apart by address, so plain
 * ints can serve as them. Handlers append to a local list, which shows who ran and when.
 */
#include "engine/base/NotificationCenter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

TEST(NotificationCenter, DeliversToObserversOfTheNameInOrder) {
    NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    center.addObserver(&a, "event_come_to_foreground", [&](Ref*) { calls.push_back("a"); });
    center.addObserver(&b, "event_come_to_foreground", [&](Ref*) { calls.push_back("b"); });
    center.addObserver(&b, "other", [&](Ref*) { calls.push_back("other"); });
    center.post("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(NotificationCenter, ObserversRemovedOrAddedDuringAPostAreSafe) {
    NotificationCenter center;
    std::vector<std::string> calls;
    int first = 0, second = 0, late = 0;
    center.addObserver(&first, "n", [&](Ref*) {
        calls.push_back("first");
        // `second` loses its registration before its turn and must be skipped; `late` joins during
        // the post and has to wait for the next one.
        center.removeAllObservers(&second);
        center.addObserver(&late, "n", [&](Ref*) { calls.push_back("late"); });
    });
    center.addObserver(&second, "n", [&](Ref*) { calls.push_back("second"); });
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // Without this, `first` would run again and add `late` a second time.
    center.removeObserver(&first, "n");
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(NotificationCenter, PassesTheObjectAndKeepsItAliveDuringDelivery) {
    NotificationCenter center;
    Ref* seen = nullptr;
    int observer = 0;
    center.addObserver(&observer, "n", [&](Ref* object) { seen = object; });
    Ptr<Ref> object = make<Ref>();
    center.post("n", object.get());
    EXPECT_EQ(seen, object.get());
    // Back to the local Ptr as the single owner: nothing held for the delivery is left over.
    EXPECT_EQ(object->refCount(), 1);
}

}  // namespace
}  // namespace eng

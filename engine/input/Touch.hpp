#pragma once

#include <vector>

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"

namespace eng {

class Node;

/// One finger on the screen. Locations arrive in view pixels (origin top-left, as the platform
/// gives them) and are read in window points (origin bottom-left) or in a node's space.
class Touch : public Ref {
public:
    Touch(int id, Vec2 viewPixels) : id_(id), location_(viewPixels), previous_(viewPixels) {}

    int id() const { return id_; }
    Vec2 locationInView() const { return location_; }
    Vec2 previousLocationInView() const { return previous_; }
    /// In window points (GL coordinates).
    Vec2 location() const;
    Vec2 previousLocation() const;
    /// In the node's space.
    Vec2 locationIn(const Node& node) const;

    /// The finger moved to a new place (the old one becomes the previous location).
    void moveTo(Vec2 viewPixels) {
        previous_ = location_;
        location_ = viewPixels;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
};

using TouchList = std::vector<Touch*>;

}  // namespace eng

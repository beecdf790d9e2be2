#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.hpp"

namespace game::test {

/// The factors of the 320 × 480 window over the 768 × 1024 art, written out so that the tests do
/// not lean on the code they check.
constexpr float kSx = 320.0f / 768, kSy = 480.0f / 1024, kMean = (kSx + kSy) / 2;

/// A design point of the art in window points.
inline eng::Vec2 design(float x, float y) {
    return {kSx * x, kSy * y};
}

/// The node stands at the design point (within 0.05 window points); the failure says where it is,
/// in design points.
inline ::testing::AssertionResult at(const eng::Node* node, float x, float y) {
    const eng::Vec2 p = node->position(), want = design(x, y);
    if (std::abs(p.x - want.x) < 0.05f && std::abs(p.y - want.y) < 0.05f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << p.x / kSx << ", " << p.y / kSy
                                         << ") in design points, not (" << x << ", " << y << ")";
}

}  // namespace game::test

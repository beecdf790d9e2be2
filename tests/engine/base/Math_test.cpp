/*
 * Pins down the edge rules of rectangles and affine transforms: closed edges, empty operands, the
 * order of composition and singular matrices. Results that pass through sines, cosines or roots
 * are compared with a small tolerance.
 */
#include "engine/base/Math.hpp"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Rect, EdgesCountAsInsideAndTouchingRectsIntersect) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    // The far corner: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.01f, 60}));
    EXPECT_TRUE(r.intersects({40, 60, 5, 5}));
    EXPECT_FALSE(r.intersects({40.5f, 60, 5, 5}));
}

TEST(Rect, AnEmptyRectContainsAndIntersectsNothing) {
    const Rect collapsed{10, 20, 0, 40};  // what a node scaled to 0 gives
    EXPECT_FALSE(collapsed.contains({10, 20}));
    EXPECT_FALSE(collapsed.intersects({0, 0, 100, 100}));
    EXPECT_FALSE(Rect(0, 0, 100, 100).intersects(collapsed));
    // A negative height counts as empty too, although -0.5 lies between -1 and 0.
    EXPECT_FALSE(Rect(0, 0, 5, -1).contains({1, -0.5f}));
}

TEST(Rect, UnionIgnoresEmptyOperands) {
    const Rect a{0, 0, 10, 10};
    // x runs from 0 to max(10, 25) = 25 and y from -5 to max(10, 0) = 10, which gives a size of 25
    // by 15.
    EXPECT_EQ(a.unionWith({20, -5, 5, 5}), Rect(0, -5, 25, 15));
    EXPECT_EQ(a.unionWith({100, 100, 0, 0}), a);
    EXPECT_EQ(Rect().unionWith(a), a);
}

TEST(AffineTransform, ComposesRightToLeftAndInverts) {
    const AffineTransform t =
        AffineTransform::translation(10, 5) * AffineTransform::rotation(90) * AffineTransform::scaling(2, 3);
    // Scale (1, 0) → (2, 0); clockwise 90° → (0, -2); translate → (10, 3).
    const Vec2 p = t.apply(Vec2{1, 0});
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    const Vec2 back = t.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST(AffineTransform, ACollapsedTransformHasNoInverse) {
    const AffineTransform t = AffineTransform::scaling(0, 1);
    EXPECT_FALSE(t.isInvertible());
    // The determinant is 0, so the inverse yields NaN coordinates.
    EXPECT_TRUE(std::isnan(t.inverted().apply(Vec2{1, 1}).x));
}

TEST(AffineTransform, RectBoundsOfARotatedRect) {
    // The corners lie √2 from the origin; turned by 45° they land on the axes, so the box is 2√2
    // wide.
    const Rect box = AffineTransform::rotation(45).apply(Rect{-1, -1, 2, 2});
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(box.midX(), 0, 1e-5);
}

}  // namespace
}  // namespace eng

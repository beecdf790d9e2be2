/*
 * Checks the grid that tells whether a quad lies wholly behind nearer ones. Each check follows the
 * same order: reset to a screen size, cover with the nearer quads, then ask hides about the quad
 * behind them. Hand-made cases pin down the borderline answers, and random scenes compare each
 * "hidden" answer with an exact geometric test at the pixel centres. The last test shows that
 * covered areas do not outlive a reset.
 */
#include "engine/render/OcclusionGrid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace eng {
namespace {

// A rectangle in pixels, turned by `degrees` about its centre, with corners in the renderer's
// order (or two of them swapped: a bow tie, no quad at all).
struct Box {
    float x0, y0, x1, y1;
    float degrees = 0;
    bool bowTie = false;
};

// Turns each corner about the box's centre and stores the corners row by row, not around the
// outline. For {8, 8, 56, 56, 45} the centre is (32, 32) and the first corner is 24 away on both
// axes, so it lands at about (32, -1.9). A bow tie swaps the last two corners, which makes two
// sides cross.
void cornersOf(const Box& box, OcclusionGrid::Corners& corners) {
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const float a = box.degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const Vec2 unturned[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}};
    for (int k = 0; k < 4; ++k) {
        const float dx = unturned[k].x - cx, dy = unturned[k].y - cy;
        corners[k] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
    if (box.bowTie) {
        std::swap(corners[2], corners[3]);
    }
}

TEST(OcclusionGridTest, AQuadIsHiddenOnlyWhereNearerQuadsHoldEveryPixelItMayTouch) {
    struct Case {
        const char* what;
        std::vector<Box> nearer;
        Box quad;
        bool hidden;
    };
    // Pixel centres lie at halves, which decides the close cases: a side at 24.2 does not reach
    // the centre at 24.5, so nothing more needs covering, while a covering side at 23.6 clears the
    // centre at 23.5 by only 0.1 and is not enough. The square turned by 45 degrees holds points
    // whose x and y distances from (32, 32) add up to at most about 33.9. The quad from (41, 49)
    // to (47, 55) has corners at sums of 26 and 38, so it crosses the edge.
    const Case cases[] = {
        {"under a larger quad", {{0, 0, 40, 40}}, {8, 8, 24, 24}, true},
        {"under the same rectangle", {{8, 8, 24, 24}}, {8, 8, 24, 24}, true},
        {"a pixel wider than the one in front", {{8, 8, 24, 24}}, {8, 8, 25, 24}, false},
        {"a fifth of a pixel wider, short of the next pixel centre",
         {{8, 8, 24, 24}},
         {8, 8, 24.2f, 24},
         true},
        {"under a quad whose side passes a tenth of a pixel beyond the last pixel centres",
         {{8, 8, 23.6f, 24}},
         {16, 8, 23.6f, 24},
         false},
        {"nothing in front", {}, {8, 8, 24, 24}, false},
        {"at the middle of a turned square", {{8, 8, 56, 56, 45}}, {24, 24, 40, 40}, true},
        {"at a turned square's cut-off corner", {{8, 8, 56, 56, 45}}, {8, 8, 20, 20}, false},
        {"across a turned square's upper edge", {{8, 8, 56, 56, 45}}, {41, 49, 47, 55}, false},
        {"turned itself, under a larger quad", {{0, 0, 64, 64}}, {16, 16, 48, 48, 30}, true},
        {"across two quads that meet at a cell's edge",
         {{0, 0, 32, 64}, {32, 0, 64, 64}},
         {16, 16, 48, 48},
         true},
        {"partly off the screen, the rest under a quad", {{0, 0, 64, 64}}, {-30, 40, 20, 90}, true},
        {"wholly off the screen", {}, {-30, -30, -10, -10}, true},
        {"under a bow tie", {{0, 0, 64, 64, 0, true}}, {8, 8, 24, 24}, false},
    };
    for (const Case& c : cases) {
        OcclusionGrid grid;
        grid.reset(64, 64);
        for (const Box& box : c.nearer) {
            OcclusionGrid::Corners corners;
            cornersOf(box, corners);
            grid.cover(corners);
        }
        OcclusionGrid::Corners quad;
        cornersOf(c.quad, quad);
        EXPECT_EQ(grid.hides(quad), c.hidden) << c.what;
    }
}

// The point lies inside the convex quad, at least `margin` pixels from each of its sides.
bool inside(const OcclusionGrid::Corners& quad, Vec2 p, float margin) {
    // Corners are stored row by row, so walking the outline means visiting them as 0, 1, 3, 2.
    const int around[4] = {0, 1, 3, 2};
    const auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // The sign of one corner's turn makes the side test work for either winding.
    const float turn = cross(quad[0], quad[1], quad[3]) >= 0 ? 1.0f : -1.0f;
    for (int k = 0; k < 4; ++k) {
        const Vec2 a = quad[around[k]], b = quad[around[(k + 1) % 4]];
        // The cross product is the distance from the side times the side's length, so the margin
        // is scaled by that length instead of dividing. A negative margin also accepts points
        // slightly outside.
        if (turn * cross(a, b, p) < margin * std::hypot(b.x - a.x, b.y - a.y)) {
            return false;
        }
    }
    return true;
}

TEST(OcclusionGridTest, EveryPixelCentreOfAHiddenQuadIsInsideANearerOne) {
    std::mt19937 random(29);
    // Nearer quads anywhere, partly off the screen too; the quad looked at on it.
    std::uniform_real_distribution<float> anywhere(-8, 104), onScreen(16, 80), half(4, 24), degrees(0, 360);
    int hidden = 0;
    for (int trial = 0; trial < 1000; ++trial) {
        const auto turnedBox = [&](std::uniform_real_distribution<float>& centre, float scale) {
            const float x = centre(random), y = centre(random);
            const float w = half(random) * scale, h = half(random) * scale;
            return Box{x - w, y - h, x + w, y + h, trial % 5 == 0 ? 0.0f : degrees(random)};
        };
        OcclusionGrid grid;
        grid.reset(96, 96);
        std::vector<std::vector<Vec2>> nearer;
        for (int n = 0; n < 1 + trial % 8; ++n) {
            OcclusionGrid::Corners corners;
            cornersOf(turnedBox(anywhere, 2), corners);
            grid.cover(corners);
            nearer.emplace_back(std::begin(corners), std::end(corners));
        }
        OcclusionGrid::Corners quad;
        cornersOf(turnedBox(onScreen, 1), quad);
        // Only a "hidden" answer is put to the proof; a quad reported as visible is skipped, even
        // if it is in fact covered.
        if (!grid.hides(quad)) {
            continue;
        }
        ++hidden;
        for (int j = 0; j < 96; ++j) {
            for (int i = 0; i < 96; ++i) {
                const Vec2 p{static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f};
                // The quad is grown by 0.2 pixels and the nearer ones are shrunk by 0.2, so the
                // check asks for more than bare coverage. Different pixels may be held by
                // different nearer quads.
                if (!inside(quad, p, -0.2f)) {
                    continue;
                }
                const bool held = std::any_of(nearer.begin(), nearer.end(), [&](const std::vector<Vec2>& n) {
                    const OcclusionGrid::Corners corners = {n[0], n[1], n[2], n[3]};
                    return inside(corners, p, 0.2f);
                });
                ASSERT_TRUE(held) << "trial " << trial << ": pixel " << i << ", " << j;
            }
        }
    }
    EXPECT_GT(hidden, 100) << "too few hidden quads for the check to mean much";
}

TEST(OcclusionGridTest, ANewFrameForgetsWhatWasCovered) {
    OcclusionGrid grid;
    OcclusionGrid::Corners screen, quad;
    cornersOf({0, 0, 64, 64}, screen);
    cornersOf({8, 8, 24, 24}, quad);
    EXPECT_FALSE(grid.hides(quad)) << "before any frame";
    grid.reset(64, 64);
    grid.cover(screen);
    ASSERT_TRUE(grid.hides(quad));
    grid.reset(64, 64);
    EXPECT_FALSE(grid.hides(quad));
}

}  // namespace
}  // namespace eng

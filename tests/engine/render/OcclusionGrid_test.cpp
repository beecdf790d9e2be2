#include "engine/render/OcclusionGrid.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
    const Case cases[] = {
        {"under a larger quad", {{0, 0, 40, 40}}, {8, 8, 24, 24}, true},
        {"under the same rectangle", {{8, 8, 24, 24}}, {8, 8, 24, 24}, true},
        {"a pixel wider than the one in front", {{8, 8, 24, 24}}, {8, 8, 25, 24}, false},
        {"a fifth of a pixel wider, short of the next pixel centre",
         {{8, 8, 24, 24}},
         {8, 8, 24.2f, 24},
         true},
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

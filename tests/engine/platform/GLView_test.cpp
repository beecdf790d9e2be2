#include "engine/platform/GLView.hpp"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct FrameCase {
    Size frame;
    float scale;
    Rect viewport;
};

TEST(GLView, NoBorderFillsTheFrameButKeepsTheWholeHeightAndAcrossWhatA16By9FrameShows) {
    const FrameCase cases[] = {
        {{320, 480}, 1.0f, {0, 0, 320, 480}},
        {{640, 960}, 2.0f, {0, 0, 640, 960}},
        // Taller than 2:3: the sides are cropped.
        {{720, 1280}, 1280.0f / 480, {(720 - 320 * (1280.0f / 480)) / 2, 0, 320 * (1280.0f / 480), 1280}},
        {{1080, 1920}, 4.0f, {-100, 0, 1280, 1920}},
        // Taller than 16:9 (20:9, 19.5:9): cropped across as 16:9 is, with bands above and below.
        {{1080, 2400}, 4.0f, {-100, 240, 1280, 1920}},
        {{1170, 2532},
         1170.0f / 270,
         {-25 * 1170.0f / 270, (2532 - 480 * 1170.0f / 270) / 2, 1386.6667f, 2080}},
        // Wider than 2:3 (a tablet, a landscape window): all of the height, the world beside it.
        {{768, 1024}, 1024.0f / 480, {(768 - 320 * (1024.0f / 480)) / 2, 0, 320 * (1024.0f / 480), 1024}},
        {{1536, 2048}, 2048.0f / 480, {(1536 - 320 * (2048.0f / 480)) / 2, 0, 320 * (2048.0f / 480), 2048}},
        {{900, 500}, 500.0f / 480, {(900 - 320 * (500.0f / 480)) / 2, 0, 320 * (500.0f / 480), 500}},
    };
    for (const FrameCase& c : cases) {
        GLView view;
        view.setFrameSize(c.frame);
        view.setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_EQ(view.designSize(), Size(320, 480));
        EXPECT_FLOAT_EQ(view.scale(), c.scale);
        EXPECT_NEAR(view.viewport().minX(), c.viewport.minX(), 1e-3);
        EXPECT_NEAR(view.viewport().minY(), c.viewport.minY(), 1e-3);
        EXPECT_NEAR(view.viewport().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(view.viewport().size.height, c.viewport.size.height, 1e-3);
    }
}

TEST(GLView, ViewPixelsConvertToDesignPointsWithTheOriginBottomLeft) {
    GLView view;
    view.setFrameSize({720, 1280});
    view.setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
    // The centre of the screen is the centre of the design space.
    const Vec2 centre = view.viewToDesign({360, 640});
    EXPECT_NEAR(centre.x, 160, 1e-3);
    EXPECT_NEAR(centre.y, 240, 1e-3);
    // The top-left pixel is the top of the design space, cropped 25 points in from its left edge.
    const Vec2 topLeft = view.viewToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, 25, 1e-3);
    EXPECT_NEAR(topLeft.y, 480, 1e-3);
    const Vec2 round = view.designToView(view.viewToDesign({123, 456}));
    EXPECT_NEAR(round.x, 123, 1e-3);
    EXPECT_NEAR(round.y, 456, 1e-3);
    EXPECT_NEAR(view.visibleRect().minX(), 25, 1e-3);
    EXPECT_NEAR(view.visibleRect().size.width, 270, 1e-3);
}

TEST(GLView, OnAFrameOfAnotherShapeTheWorldBeyondTheDesignIsShownAndTouchedThere) {
    GLView view;
    view.setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
    view.setFrameSize({1080, 2400});  // 20:9: 4 pixels a point, 60 points above and below
    EXPECT_NEAR(view.shownRect().minY(), -60, 1e-3);
    EXPECT_NEAR(view.shownRect().size.height, 600, 1e-3);
    EXPECT_NEAR(view.viewToDesign({540, 0}).y, 540, 1e-3) << "the top band is the world above";
    view.setFrameSize({1536, 2048});  // 3:4: 20 points beside the design on each side
    EXPECT_NEAR(view.shownRect().minX(), -20, 1e-3);
    EXPECT_NEAR(view.shownRect().size.width, 360, 1e-3);
    EXPECT_NEAR(view.viewToDesign({0, 1024}).x, -20, 1e-3) << "the left band is the world beside it";
    EXPECT_NEAR(view.visibleRect().size.width, 320, 1e-3) << "all of the design shows";
    EXPECT_NEAR(view.visibleRect().size.height, 480, 1e-3);
}

}  // namespace
}  // namespace eng

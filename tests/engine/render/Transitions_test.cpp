/*
 * Checks what the fade and the slide show on the screen at chosen moments. Each test runs a scene
 * of one plain colour, replaces it through a transition to another colour, steps the frames and
 * reads pixels, so a colour tells which scene is visible and how much of it is covered.
 */
#include "engine/render/Transitions.hpp"

#include <gtest/gtest.h>

#include "engine/render/Sprite.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

using test::colorNear;

// The images are 8 × 8, so scales of 40 and 60 stretch them over the whole 320 × 480 window. The
// anchor at the corner lets the sprite fill it from the origin without being moved.
class TransitionsTest : public test::RenderTest {
protected:
    /// A scene filled with one colour.
    Ptr<Scene> filled(const char* image) {
        Ptr<Scene> scene = Scene::create();
        Ptr<Sprite> fill = Sprite::create(image);
        fill->setAnchorPoint({0, 0});
        fill->setScale(320.0f / 8, 480.0f / 8);
        scene->addChild(fill);
        return scene;
    }
};

TEST_F(TransitionsTest, AFadeShowsTheOldSceneThenBlackThenTheNewOne) {
    writeImage("red.png", 8, 8, {255, 0, 0, 255});
    writeImage("blue.png", 8, 8, {0, 0, 255, 255});
    director().runWithScene(filled("red.png"));
    EXPECT_TRUE(colorNear(screenAt(160, 240), {255, 0, 0, 255}));
    director().replaceScene(TransitionFade::create(1.0, filled("blue.png")));
    EXPECT_TRUE(colorNear(screenAt(160, 240), {255, 0, 0, 255}, 3)) << "the fade starts from the old scene";
    // Black is fully up at half time, so a quarter through it covers half: 255 × 0.5 is about 128.
    frames(15);  // a quarter through: the old scene half covered
    EXPECT_TRUE(colorNear(pixelAt(160, 240), {128, 0, 0, 255}, 6));
    frames(15);  // half-way: black
    EXPECT_TRUE(colorNear(pixelAt(160, 240), {0, 0, 0, 255}, 3));
    frames(15);  // three quarters: the new scene half uncovered
    EXPECT_TRUE(colorNear(pixelAt(160, 240), {0, 0, 128, 255}, 6));
    frames(15);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(colorNear(pixelAt(160, 240), {0, 0, 255, 255}));
}

TEST_F(TransitionsTest, ASlideFromTheLeftPushesTheOldSceneOut) {
    writeImage("red.png", 8, 8, {255, 0, 0, 255});
    writeImage("blue.png", 8, 8, {0, 0, 255, 255});
    director().runWithScene(filled("red.png"));
    frames(1);
    Ptr<TransitionSlideInLeft> slide = TransitionSlideInLeft::create(0.5, filled("blue.png"));
    director().replaceScene(slide);
    frames(16);  // a little past half the time; ease-out has it well past half the way
    // The offset runs from the left towards 0, which makes this the right-hand edge of the
    // incoming scene. At an offset of -100 the edge is at 220.
    const float edge = 320 + slide->inSceneOffset();
    ASSERT_GT(edge, 160);
    ASSERT_LT(edge, 320);
    EXPECT_TRUE(colorNear(pixelAt(edge - 10, 240), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixelAt(edge + 10, 240), {255, 0, 0, 255}));
    // That makes 31 frames against a duration of 30, so the new scene has settled.
    frames(15);
    EXPECT_TRUE(colorNear(pixelAt(300, 240), {0, 0, 255, 255}));
    EXPECT_EQ(std::string(slide->kind()), "SlideInLeft");
}

}  // namespace
}  // namespace eng

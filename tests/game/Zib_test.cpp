/*
 * Checks the helpers for pictures, scene transitions, actions, frame animations, strings, timers
 * and bridge messages by running them in real scenes and reading back pixels, node state or the
 * running scene. Time is counted in frames at 60 to the second, so each frame count has to match
 * the duration given to the helper under test. The director and the message bridge are shared
 * objects reached through instances: a transition must finish before the next one starts, and a
 * layer that registers with the bridge must unregister when it leaves.
 */
#include <gtest/gtest.h>

#include "Classes/bridge/demoClass.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/kit/ZibString.hpp"
#include "Classes/shell/HelloWorld.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace {

using eng::test::colorNear;

class ZibTest : public eng::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeImage("red.png", 8, 8, {255, 0, 0, 255});
        writeImage("blue.png", 8, 8, {0, 0, 255, 255});
        // Larger than the other two and in two colours, so a test can tell whether the whole
        // picture or only a corner of it is shown.
        writeImage("big.png", 40, 40, {0, 255, 0, 255}, {255, 255, 0, 255});
    }
    /// A scene filled with one picture.
    static eng::Ptr<eng::Scene> filled(const char* image) {
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        eng::Sprite* fill = ZibImage::imageAdd(scene.get(), image, 0, 0);
        // With the anchor in the corner, scaling grows the picture from (0, 0): 8 × 40 = 320
        // across and 8 × 60 = 480 up, which fills the screen.
        ZibImage::applyAnchorPoint(fill, 0, 0);
        fill->setScale(320.0f / 8, 480.0f / 8);
        return scene;
    }
};

TEST_F(ZibTest, ImageChangeShowsTheNewPictureThroughTheOldRectangle) {
    eng::Scene& scene = startScene();
    eng::Sprite* sprite = ZibImage::imageAdd(&scene, "red.png", 100, 100);
    EXPECT_EQ(sprite->position(), eng::Vec2(100, 100));
    EXPECT_EQ(sprite->zOrder(), 0);
    ZibImage::applyScale(sprite, 4);
    ZibImage::imageChange(sprite, "big.png");
    EXPECT_EQ(sprite->textureRect(), eng::Rect(0, 0, 8, 8));
    EXPECT_EQ(sprite->imageName(), "big.png");
    // The 8 × 8 corner of the bigger picture: all of it from its green top.
    EXPECT_TRUE(colorNear(screenAt(100, 100), {0, 255, 0, 255}));
    // This point is 10 off the centre each way, while an unscaled 8 pixel picture reaches only 4,
    // so the scale must have survived the change. It is also in the lower half, where the whole
    // picture squeezed into the sprite would not be green.
    EXPECT_TRUE(colorNear(pixelAt(110, 90), {0, 255, 0, 255}));
}

TEST_F(ZibTest, EveryNumberedTransitionRunsAsItsNameAndPastTheTableNothingHappens) {
    // The position in this table is the number passed to presentView, so the order matters: 0 is
    // CrossFade and 33 is ZoomFlipY.
    const char* names[] = {"CrossFade",
                           "Fade",
                           "FadeTilesBottomLeft",
                           "FadeTilesDown",
                           "FadeTilesTopRight",
                           "FadeTilesUp",
                           "FlipAngular",
                           "FlipX",
                           "FlipY",
                           "JumpZoom",
                           "MoveInBottom",
                           "MoveInLeft",
                           "MoveInRight",
                           "MoveInTop",
                           "PageTurn",
                           "Progress",
                           "ProgressHorizontal",
                           "ProgressInOut",
                           "ProgressOutIn",
                           "ProgressRadialCCW",
                           "ProgressRadialCW",
                           "ProgressVertical",
                           "RotoZoom",
                           "ShrinkGrow",
                           "SlideInBottom",
                           "SlideInLeft",
                           "SlideInRight",
                           "SlideInTop",
                           "SplitCols",
                           "SplitRows",
                           "TurnOffTiles",
                           "ZoomFlipAngular",
                           "ZoomFlipX",
                           "ZoomFlipY"};
    director().runWithScene(filled("red.png"));
    frames(1);
    for (int value = 0; value <= 33; ++value) {
        SCOPED_TRACE(names[value]);
        // Even numbers bring in blue and odd ones red, so each incoming scene differs from the one
        // on screen, starting from red.
        eng::Ptr<eng::Scene> next = filled(value % 2 ? "red.png" : "blue.png");
        ZibNavigation::presentView(next, value, 0.5f);
        frames(1);
        // Must stop the test on failure: the cast below is valid only while the running scene is
        // the transition itself.
        ASSERT_TRUE(director().isInTransition());
        EXPECT_STREQ(static_cast<eng::TransitionScene*>(director().runningScene())->kind(), names[value]);
        // Half a second is 30 frames. After 1 + 15 the transition is still running, and after 15
        // more, 31 in all, the new scene has taken over.
        frames(15);
        EXPECT_TRUE(director().isInTransition());
        frames(15);
        EXPECT_EQ(director().runningScene(), next.get());
    }
    eng::Scene* running = director().runningScene();
    // 34 is the first number past the table: the new scene is ignored and the one from the last
    // round stays.
    ZibNavigation::presentView(filled("red.png"), 34, 1.0f);
    frames(2);
    EXPECT_EQ(director().runningScene(), running);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(ZibTest, PictureTransitionsShowBothScenesWhereTheirNamesSay) {
    struct Case {
        int value;
        eng::Vec2 point;
        eng::Color4B half;  // the colour at the point half-way from red to blue
    };
    // Each point is chosen where the two scenes can be told apart half-way through. A horizontal
    // progress has uncovered x up to 160 by then, so 60 is blue and 260 still red; a cross fade
    // mixes 255 red and 255 blue into 128 of each.
    const Case cases[] = {
        {CrossFade, {160, 240}, {128, 0, 128, 255}},
        {ProgressHorizontal, {60, 240}, {0, 0, 255, 255}},
        {ProgressHorizontal, {260, 240}, {255, 0, 0, 255}},
        {ProgressVertical, {160, 60}, {0, 0, 255, 255}},
        {ProgressInOut, {160, 240}, {0, 0, 255, 255}},
        {ProgressInOut, {10, 10}, {255, 0, 0, 255}},
        {ProgressRadialCW, {250, 400}, {0, 0, 255, 255}},  // top right: swept first
        {ProgressRadialCW, {60, 400}, {255, 0, 0, 255}},   // top left: swept last
        {ProgressRadialCCW, {60, 400}, {0, 0, 255, 255}},
        {SplitCols, {160, 440}, {0, 0, 255, 255}},  // the middle column has moved down a quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        director().replaceScene(filled("red.png"));
        frames(1);
        ZibNavigation::presentView(filled("blue.png"), c.value, 1.0f);
        // One frame to start and 30 more reach the middle of the one second transition. The 40
        // frames after the check carry it past its end, so the next case starts from a settled
        // scene.
        frames(31);
        ASSERT_TRUE(director().isInTransition());
        EXPECT_TRUE(colorNear(pixelAt(c.point.x, c.point.y), c.half, 8));
        frames(40);
    }
}

TEST_F(ZibTest, JellyWobbleEndsAtTheMeanDesignScaleWhateverTheStart) {
    eng::Scene& scene = startScene();
    eng::Sprite* sprite = ZibImage::imageAdd(&scene, "red.png", 50, 50);
    sprite->setScale(3, 0.2f);
    ZibActionEffects::ZibEntryAction(sprite, 0.1f, 5.0f, JellyWobble);
    // (0.4167 + 0.4688) / 2 is about 0.4427. The uneven starting scale of 3 by 0.2 has no part in
    // it, so the wobble sets absolute scales and does not multiply the current ones.
    const float k = (320.0f / 768 + 480.0f / 1024) * 0.5f;
    // Six frames are 0.1 seconds, the end of the first step: the width is squeezed to 0.9 of k,
    // about 0.398, while the height is already k.
    frames(6);
    EXPECT_FLOAT_EQ(sprite->scaleX(), static_cast<float>(static_cast<double>(k) * 0.9));
    EXPECT_FLOAT_EQ(sprite->scaleY(), k);
    frames(12);
    EXPECT_FLOAT_EQ(sprite->scaleX(), k);
    EXPECT_FLOAT_EQ(sprite->scaleY(), k);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // 11 selects no entry action. The sprite had none running before the call, so a count of 0
    // shows that nothing was added.
    ZibActionEffects::ZibEntryAction(sprite, 0.1f, 0, 11);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ZibTest, FrameAnimationsStringsAndTimers) {
    eng::Scene& scene = startScene();
    eng::Sprite* sprite = ZibImage::imageAdd(&scene, "red.png", 50, 50);
    eng::Ptr<ZibArray> files = ZibArray::create();
    for (const char* f : {"blue.png", "big.png"}) {
        ZibArray::setObject(files.get(), ZibString::stringWithFormat("%s", f));
    }
    sprite->runAction(ZibFrameAnimation::applyFrame(0.1f, files.get()));
    files.reset();  // the caller may drop the array once the animation is made
    frames(1);
    EXPECT_EQ(sprite->imageName(), "blue.png");
    // Two pictures at 0.1 seconds each take 12 frames. The last picture stays on the sprite when
    // the animation ends.
    frames(12);
    EXPECT_EQ(sprite->imageName(), "big.png");
    // Unlike imageChange, which keeps the old rectangle, a frame brings its own: 40 × 40 here,
    // although the sprite began at 8 × 8.
    EXPECT_EQ(sprite->textureRect(), eng::Rect(0, 0, 40, 40)) << "a frame is the whole image";
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);

    eng::Ptr<ZibArray> empty = ZibArray::create();
    sprite->runAction(ZibFrameAnimation::applyFrame(0.1f, empty.get()));
    frames(1);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u) << "no frames: done at once";

    EXPECT_STREQ(ZibString::fetchstring(ZibString::stringWithFormat("Char%d_Lips%d.png", 2, 14).get()),
                 "Char2_Lips14.png");

    struct Ticker : eng::Layer {
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
    eng::Ptr<Ticker> ticker = eng::make<Ticker>();
    scene.addChild(ticker);
    ZibTimer::ZibSchedule(ticker.get(), &Ticker::tick, 0.5f);
    frames(60);
    // 60 frames are one second, so a timer of 0.5 seconds fires twice.
    EXPECT_EQ(ticker->ticks, 2);
    ZibTimer::ZibUnschedule(ticker.get(), &Ticker::tick);
    ZibTimer::ZibUnschedule(ticker.get(), &Ticker::tick);  // not scheduled: nothing happens
    ZibTimer::ZibScheduleOnce(ticker.get(), &Ticker::tick, 0.25f);
    frames(60);
    // One tick more than before. A repeating 0.25 second timer would have added four, and the old
    // 0.5 second one, had it stayed scheduled, two.
    EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(ZibTest, AChangeLabelSelectorMessageReachesTheRegisteredSceneWhichLetsGoWhenItLeaves) {
    // A stand-in for the story scenes: it registers when built and removes the group when it leaves.
    struct StandIn : eng::Layer {
        bool init() {
            // The callback uses neither argument: the arrival of the message is enough to change
            // the scene.
            demoClass::RegisterChangeLabelSelector(this, [](eng::Node*, const eng::Value&) {
                eng::Director::instance().replaceScene(HelloWorld::scene());
            });
            return true;
        }
        void onExit() override {
            demoClass::UnregisterChangeLabelSelector(this);
            Layer::onExit();
        }
    };
    eng::MessageBridge& bridge = eng::MessageBridge::instance();
    director().runWithScene(eng::sceneWith<StandIn>());
    frames(1);
    // The next scene is built (registering, in place of the first) before the first one leaves:
    // the first must not take the new registration with it.
    director().replaceScene(eng::sceneWith<StandIn>());
    frames(1);
    // Two layers have registered and one has left. The count is 1 because the second took the
    // first one's place, and it would be 0 if the first had removed the group without checking
    // whose it was.
    EXPECT_EQ(bridge.registrationCount(), 1u);
    bridge.receive(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})");
    // The scene change asked for in the callback takes effect on the next frame.
    frames(1);
    EXPECT_EQ(director().runningScene()->layerClassName(), "HelloWorld");
    EXPECT_FALSE(director().isInTransition()) << "no transition";
    EXPECT_EQ(bridge.registrationCount(), 0u) << "the scene that left took its registration with it";
    bridge.receive(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})");
    frames(1);
    EXPECT_EQ(director().runningScene()->layerClassName(), "HelloWorld")
        << "nothing happens on the main menu";
}

}  // namespace

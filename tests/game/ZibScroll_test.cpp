/*
 * Plays touches on a strip of buttons and checks where it comes to rest, which buttons hear a tap,
 * and what switching touch or visibility off changes. Each test builds its strip in the running
 * scene, sends touches, then usually lets time pass, because flings and snaps go on after the
 * finger lifts. A check straight after a swipe therefore sees the drag alone, and one after an
 * advance sees the resting place.
 */
#include "Classes/kit/ZibScroll.hpp"

#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

/// A strip of `count` dialer keys (60 × 60 pixels, at scale 1) on the row y = 100, in a scene of its own.
class ZibScrollTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startScene();
    }
    // Needs the scene that SetUp starts, as the strip is added to whichever scene is running. The
    // returned raw pointer stays valid after the local owner goes, because the scene holds the
    // strip as its child.
    ZibScroll* strip(int count, int direction = SlideHorizontal) {
        std::vector<eng::Ptr<eng::MenuItem>> items;
        for (int i = 0; i < count; ++i) {
            eng::Ptr<eng::MenuItemImage> item = eng::MenuItemImage::create("no_9.png", "no_9.png");
            item->setCallback([this, i](eng::MenuItem*) { pressed = i; });
            items.push_back(item);
        }
        eng::Ptr<ZibScroll> made = ZibScroll::create(items, 10, {50, 100}, direction);
        director().runningScene()->addChild(made);
        frames(1);
        return made.get();
    }
    // The gap between the last two points decides on a fling: moves ending at 150 and then toX =
    // 140 make a last move of 10.
    void swipe(float fromX, float toX, float y, std::initializer_list<float> moves = {}) {
        touch(kDown, fromX, y);
        for (float x : moves) {
            touch(kMove, x, y);
        }
        touch(kMove, toX, y);
        touch(kUp, toX, y);
    }
    // -1 means no button was tapped, since indexes start at 0.
    int pressed = -1;
};

TEST_F(ZibScrollTest, AWideRowDragsWithTheFingerFlingsPastElevenPointsAndSnapsAtItsEnds) {
    // Items 320 / 768 · 122 wide (a dialer key of 112 and the gap of 10): the row is wider than the window.
    ZibScroll* s = strip(12);
    const float width = 320.0f / 768 * 122;
    EXPECT_FLOAT_EQ(s->itemWidth, width);
    // 12 items of 50.83 and 12 gaps of 10 make 730, so half is 365; the last item has a gap too.
    EXPECT_FLOAT_EQ(s->halfLength, (12 * width + 10 * 12) * 0.5f);
    EXPECT_EQ(s->stripMenu->position(), s->startPosition());
    EXPECT_EQ(s->startPosition(), eng::Vec2(s->halfLength, 100));

    // Dragged left by 60 points, the last move 10 points: no fling.
    const float start = s->stripMenu->position().x;
    swipe(200, 140, 100, {190, 170, 150});
    EXPECT_FLOAT_EQ(s->stripMenu->position().x, start - 60);
    advance(0.3);
    EXPECT_FLOAT_EQ(s->stripMenu->position().x, start - 60);

    // The last move 11 points: flung 33 further.
    swipe(200, 189, 100, {200});
    advance(0.3);
    EXPECT_NEAR(s->stripMenu->position().x, start - 60 - 11 - 33, 0.01);

    // Past the start: back to it.
    swipe(100, 300, 100, {150, 200, 250});
    // The drag ended 96 past the start: 104 before it, then 200 back.
    advance(0.2);
    EXPECT_EQ(s->stripMenu->position(), s->startPosition());
    // Past the end: to the end.
    swipe(300, -800, 100, {100, -100, -300, -500});
    advance(0.2);
    EXPECT_EQ(s->stripMenu->position(), s->endPosition());
}

TEST_F(ZibScrollTest, ATouchOutsideTheBandNeverDragsButItsEndStillSnaps) {
    ZibScroll* s = strip(12);
    s->stripMenu->setPosition(s->startPosition() + eng::Vec2{40, 0});  // past the start
    swipe(200, 100, 300, {150});                                       // far above the row
    EXPECT_FLOAT_EQ(s->stripMenu->position().x, s->startPosition().x + 40) << "not dragged";
    advance(0.2);
    EXPECT_EQ(s->stripMenu->position(), s->startPosition()) << "snapped at the end of the touch";
}

TEST_F(ZibScrollTest, AShortRowAlwaysSnapsToTheEnd) {
    ZibScroll* s = strip(2);
    ASSERT_LT(2 * s->halfLength, 320);
    // The finger neither moves nor touches the row, so the release alone causes the snap.
    swipe(10, 10, 300);
    advance(0.2);
    EXPECT_EQ(s->stripMenu->position(), s->endPosition());
    s->resetPosition();
    advance(0.1);
    EXPECT_EQ(s->stripMenu->position(), s->startPosition());
}

TEST_F(ZibScrollTest, ButtonsWorkThroughTheStripUntilItsTouchIsOffAndHidingKeepsItsTouches) {
    ZibScroll* s = strip(12);
    const eng::Vec2 second = s->stripMenu->convertToWorldSpace(s->stripMenu->children()[1]->position());
    touch(kDown, second.x, second.y);
    touch(kUp, second.x, second.y);
    EXPECT_EQ(pressed, 1) << "the strip does not swallow the tap";

    pressed = -1;
    s->touchOff(true);
    const float x = s->stripMenu->position().x;
    swipe(200, 150, 100, {180});
    EXPECT_FLOAT_EQ(s->stripMenu->position().x, x) << "no dragging";
    touch(kDown, second.x, second.y);
    touch(kUp, second.x, second.y);
    EXPECT_EQ(pressed, -1) << "no buttons";

    s->touchOff(false);
    s->applyHidden(true);
    EXPECT_FALSE(s->stripMenu->isVisible());
    // No time passes before the check, so it sees the 50 points dragged and no fling from the last
    // move of 30.
    swipe(200, 150, 100, {180});
    EXPECT_FLOAT_EQ(s->stripMenu->position().x, x - 50) << "a hidden strip still drags";
}

TEST_F(ZibScrollTest, AStripOfNoDirectionShowsNothingAndTakesCallsSafely) {
    ZibScroll* s = strip(3, 7);
    EXPECT_EQ(s->childCount(), 0u);
    s->applyHidden(false);
    s->touchOff(false);
    s->resetPosition();
    swipe(200, 100, 100);
    frames(2);
    EXPECT_EQ(s->childCount(), 0u);
}

}  // namespace

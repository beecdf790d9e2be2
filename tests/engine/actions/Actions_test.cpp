/*
 * Runs single actions on nodes of a running scene, frame by frame, and compares the nodes with
 * figures worked out by hand. SetUp() has to start the scene before stagedNode() can add to it.
 * The tables pair an action, or a callback that starts actions, with the expected result, and one
 * loop plays each case on a new node. At 60 frames to the second, 30 frames are half of a
 * one-second action. Exact comparisons are used where landing on the very end point matters, and a
 * tolerance of 0.001 where rounding is accepted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Animate.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/Ease.hpp"
#include "engine/actions/Follow.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

using test::EngineTest;

/// What one action does to a node that starts at position (10, 20), scale 1, rotation 350,
/// opacity 200, white: its state half-way and at the end of its one second.
struct ActionCase {
    const char* name;
    // A factory, so that each action is made only when its case's turn comes.
    std::function<Ptr<Action>()> make;
    // Called twice: after 30 frames with atEnd false and after 60 with atEnd true.
    std::function<void(const Node&, bool atEnd)> check;
};

class ActionsTest : public EngineTest {
protected:
    // The expected figures in the tables depend on this start state. Scale 1 and white are not set
    // here; the checks rely on a new node having them.
    Ptr<Node> stagedNode() {
        Ptr<Node> node = Node::create();
        node->setPosition(10, 20);
        node->setRotation(350);
        node->setOpacity(200);
        stage_->addChild(node);
        return node;
    }
    void SetUp() override {
        EngineTest::SetUp();
        stage_ = &startScene();
    }
    // Borrowed, not owned, and null until SetUp() has run.
    Scene* stage_ = nullptr;
};

void near(float actual, float expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-3) << what;
}

// Rotation is not wrapped at 360: going from 350 to 10 the short way is 20 degrees forward, so the
// node passes 360 half-way and stops at 370.
TEST_F(ActionsTest, EachActionHalfWayAndAtItsEnd) {
    const ActionCase cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {110, 220});
         },
         [](const Node& n, bool end) {
             near(n.position().x, end ? 110 : 60, "x");
             near(n.position().y, end ? 220 : 120, "y");
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(1, {-10, 40});
         },
         [](const Node& n, bool end) {
             // The offset is added to the start (10, 20): half of (-10, 40) gives (5, 40) and the
             // whole gives (0, 60).
             near(n.position().x, end ? 0 : 5, "x");
             near(n.position().y, end ? 60 : 40, "y");
         }},
        {"ScaleTo uniform", [] { return ScaleTo::create(1, 3); },
         [](const Node& n, bool end) {
             near(n.scaleX(), end ? 3 : 2, "sx");
             near(n.scaleY(), end ? 3 : 2, "sy");
         }},
        {"ScaleTo x/y", [] { return ScaleTo::create(1, 0, 2); },
         [](const Node& n, bool end) {
             near(n.scaleX(), end ? 0 : 0.5f, "sx");
             near(n.scaleY(), end ? 2 : 1.5f, "sy");
         }},
        {"ScaleBy", [] { return ScaleBy::create(1, 4, 0.5f); },
         [](const Node& n, bool end) {
             // The factors multiply the start scale of 1 and the change is linear, so half-way to
             // 4 is 2.5 and half-way to 0.5 is 0.75.
             near(n.scaleX(), end ? 4 : 2.5f, "sx");
             near(n.scaleY(), end ? 0.5f : 0.75f, "sy");
         }},
        {"RotateTo goes the short way", [] { return RotateTo::create(1, 10); },
         [](const Node& n, bool end) { near(n.rotation(), end ? 370 : 360, "rotation"); }},
        {"RotateBy", [] { return RotateBy::create(1, -100); },
         [](const Node& n, bool end) { near(n.rotation(), end ? 250 : 300, "rotation"); }},
        {"JumpBy peaks between hops and lands",
         [] {
             return JumpBy::create(1, {100, 0}, 50, 2);
         },
         [](const Node& n, bool end) {
             // Half-way through two hops the first has just landed and the second has not risen,
             // so y is 20 at both checks and only x differs.
             near(n.position().x, end ? 110 : 60, "x");
             near(n.position().y, 20, "y (between two hops)");
         }},
        {"JumpTo",
         [] {
             return JumpTo::create(1, {30, 20}, 40, 1);
         },
         [](const Node& n, bool end) {
             // A single hop is at its top half-way, so y is the start's 20 plus the height of 40.
             near(n.position().x, end ? 30 : 20, "x");
             near(n.position().y, end ? 20 : 60, "y (top of the hop)");
         }},
        {"FadeTo", [] { return FadeTo::create(1, 100); },
         [](const Node& n, bool end) { EXPECT_EQ(n.opacity(), end ? 100 : 150); }},
        {"FadeIn", [] { return FadeIn::create(1); },
         [](const Node& n, bool end) { EXPECT_NEAR(n.opacity(), end ? 255 : 227.5, end ? 0 : 1); }},
        {"FadeOut", [] { return FadeOut::create(1); },
         [](const Node& n, bool end) { EXPECT_EQ(n.opacity(), end ? 0 : 100); }},
        {"TintTo", [] { return TintTo::create(1, 55, 155, 255); },
         [](const Node& n, bool end) {
             // Each channel starts at 255 and moves in a straight line: half-way to 55 is 155,
             // half-way to 155 is 205, and blue is already at its target.
             const Color3B expected = end ? Color3B{55, 155, 255} : Color3B{155, 205, 255};
             EXPECT_EQ(n.color(), expected);
         }},
        {"DelayTime", [] { return DelayTime::create(1); },
         [](const Node& n, bool) { EXPECT_EQ(n.position(), Vec2(10, 20)); }},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes of earlier cases stay on the stage, but their actions have ended, so a case is
        // judged by its own node alone.
        Ptr<Node> node = stagedNode();
        node->runAction(c.make());
        frames(30);
        c.check(*node, false);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        frames(30);
        c.check(*node, true);
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << "an action that ended is dropped";
    }
}

TEST_F(ActionsTest, ZeroDurationActionsLandAtTheirEndOnTheNextFrame) {
    Ptr<Node> node = stagedNode();
    // Neighbouring floats are 64 apart at this size, so the literal itself is rounded. The exact
    // comparison below uses the same literal, and holds only if the action ends on the given
    // point.
    node->runAction(JumpTo::create(0, {645564540.0f, 564564}, 0, 1));
    Ptr<Node> hidden = stagedNode();
    hidden->runAction(Hide::create());
    EXPECT_EQ(node->position(), Vec2(10, 20)) << "nothing happens before a frame runs";
    frames(1);
    EXPECT_EQ(node->position(), Vec2(645564540.0f, 564564));
    EXPECT_FALSE(hidden->isVisible());
    hidden->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(ActionsTest, StoppingByTagOrAllLeavesTheNodeWhereItIs) {
    Ptr<Node> node = stagedNode();
    Action* tagged = node->runAction(MoveBy::create(1, {60, 0}));
    tagged->setTag(7);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(7), tagged);
    frames(30);
    // By now x has gone half of its 60, from 10 to 40, and stays there. The scale action is
    // untouched and reaches 2 at frame 60.
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_NEAR(node->position().x, 40, 1e-3);
    EXPECT_NEAR(node->scaleX(), 2, 1e-3);
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(RotateBy::create(1, 90));
    // Both new actions are stopped before a frame has run, so x must still be 40.
    node->stopAllActions();
    frames(10);
    EXPECT_NEAR(node->position().x, 40, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AnActionCannotRunOnTwoNodesAtOnce) {
    Ptr<Node> a = stagedNode();
    Ptr<Node> b = stagedNode();
    Ptr<MoveBy> move = MoveBy::create(1, {60, 0});
    a->runAction(move);
    // The refused call returns null and logs one error. The first node's run is not disturbed: it
    // goes from 10 to 70 while the second stays at 10.
    EXPECT_EQ(b->runAction(move), nullptr);
    EXPECT_EQ(log().errorLines.size(), 1u);
    frames(60);
    EXPECT_NEAR(a->position().x, 70, 1e-3);
    EXPECT_NEAR(b->position().x, 10, 1e-3);
}

/// Moves running together on one node: each adds its own step to wherever the node is.
struct MovesCase {
    const char* name;
    /// Runs on a node at (10, 20) at frame `frame` of 60 (0: before the first).
    std::function<void(Node&, int frame)> play;
    Vec2 end;  // after 60 frames
};

TEST_F(ActionsTest, MovesRunningTogetherAddUp) {
    const MovesCase cases[] = {
        {"two moves by add their distances",
         [](Node& n, int f) {
             // The shorter move ends at frame 30 and leaves the longer one running: 10 + 60 and 20
             // + 30.
             if (f == 0) {
                 n.runAction(MoveBy::create(1, {60, 0}));
                 n.runAction(MoveBy::create(0.5, {0, 30}));
             }
         },
         {70, 50}},
        {"a move to and a move by: the move to's distance is fixed at its start",
         [](Node& n, int f) {
             if (f == 0) {
                 n.runAction(MoveBy::create(1, {60, 0}));
             } else if (f == 30) {
                 // The first move still has 30 to go, so x ends at 40 + 60 + 30 = 130, beyond this
                 // move's own target of 100.
                 n.runAction(MoveTo::create(0.5, {100, 20}));  // from (40, 20): 60 to the right
             }
         },
         {130, 20}},
        {"a position set mid-way is kept and moved on from",
         [](Node& n, int f) {
             if (f == 0) {
                 n.runAction(MoveTo::create(1, {70, 20}));
             } else if (f == 30) {
                 // Half of the 60 is already done, so the remaining 30 is added to the new x of 0,
                 // while y keeps the 100 set here.
                 n.setPosition(0, 100);
             }
         },
         {30, 100}},
        {"a hop during a walk lands where the walk ends",
         [](Node& n, int f) {
             if (f == 0) {
                 n.runAction(MoveTo::create(0.5, {110, 20}));
                 // The hops cover no distance and are back at ground level after 60 frames, so the
                 // walk alone decides the end.
                 n.runAction(JumpBy::create(1, {0, 0}, 40, 2));
             }
         },
         {110, 20}},
        {"a move to inside an easing adds up too",
         [](Node& n, int f) {
             if (f == 0) {
                 n.runAction(EaseBackOut::create(MoveTo::create(1, {10, 80})));
                 n.runAction(MoveBy::create(1, {50, 0}));
             }
         },
         {60, 80}},
        {"a short move started every frame climbs at its own speed",
         [](Node& n, int f) {
             if (f < 54) {
                 // Each move lasts 6 frames, so up to six overlap, and each adds its full 5: 54 of
                 // them lift y by 270. The last starts at frame 53 and is over before the 60
                 // frames are up.
                 n.runAction(MoveTo::create(0.1, {n.position().x, n.position().y + 5}));
             }
         },
         {10, 20 + 54 * 5}},
    };
    for (const MovesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> node = stagedNode();
        for (int f = 0; f < 60; ++f) {
            // Played before the frame is run, so f is the number of frames the node already has
            // behind it.
            c.play(*node, f);
            frames(1);
        }
        near(node->position().x, c.end.x, "x");
        near(node->position().y, c.end.y, "y");
    }
}

TEST_F(ActionsTest, AMoveNothingElseDisturbsLandsExactlyOnItsEnd) {
    // Odd numbers and a duration that is no whole number of frames: start + distance · t would
    // round past the end point.
    const Vec2 start{123.456f, 987.654f};
    const struct {
        Ptr<FiniteTimeAction> move;
        Vec2 end;
    } cases[] = {
        {MoveTo::create(1.3, {0.1f, 0.3f}), {0.1f, 0.3f}},
        {MoveBy::create(0.7, {-123.4f, 7.77f}), start + Vec2{-123.4f, 7.77f}},
        {JumpTo::create(1.1, {33.3f, 0}, 50, 3), {33.3f, 0}},
        {EaseBackOut::create(MoveTo::create(0.9, {1.7f, 2.9f})), {1.7f, 2.9f}},
    };
    for (const auto& c : cases) {
        Ptr<Node> node = stagedNode();
        node->setPosition(start);
        node->runAction(c.move);
        // 90 frames are 1.5 s, longer than the slowest case of 1.3 s, so each move has ended by
        // the exact check.
        frames(90);
        EXPECT_EQ(node->position(), c.end);
    }

    // The game moves the node across each frame while it falls: the fall still ends at y = 0
    // exactly, which is what a landing test compares with.
    Ptr<Node> faller = stagedNode();
    faller->setPosition(start);
    // Rise and fall take 1.5 s together, which is 90 frames; the loop's 100 leave some to spare.
    faller->runAction(Sequence::create(
        {MoveTo::create(0.2, {start.x, start.y + 54.17f}), MoveTo::create(1.3, {start.x, 0})}));
    for (int f = 0; f < 100; ++f) {
        // Writes back the y just read, so only x is disturbed between two steps of the action.
        faller->setPosition(faller->position().x + 2.5f, faller->position().y);
        frames(1);
    }
    EXPECT_EQ(faller->position().y, 0.0f);
}

class FrameHolder : public Node, public FrameDisplay {
public:
    // Keeps plain pointers; the test's own list of frame objects keeps them alive for the
    // comparison.
    void displayFrame(Ref* frame) override { shown.push_back(frame); }
    std::vector<Ref*> shown;
};

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndKeepsTheLast) {
    std::vector<Ptr<Ref>> frameObjects{make<Ref>(), make<Ref>(), make<Ref>()};
    Ptr<FrameHolder> holder = make<FrameHolder>();
    stage_->addChild(holder);
    holder->runAction(Animate::create(Animation::create(frameObjects, 0.1)));
    std::vector<std::size_t> shownPerFrame;
    // 24 frames are 0.4 s, past the animation's 0.3 s, so a repeated or extra display would show
    // in the final count.
    for (int i = 0; i < 24; ++i) {
        frames(1);
        shownPerFrame.push_back(holder->shown.size());
    }
    // Frame 0 from the first step, frame 1 from 0.1 s (6th frame), frame 2 from 0.2 s (12th).
    EXPECT_EQ(shownPerFrame[0], 1u);
    // Index i holds the count after i + 1 frames: index 4 is 5/60 s, just short of 0.1 s, and
    // index 5 is the step that reaches it.
    EXPECT_EQ(shownPerFrame[4], 1u);
    EXPECT_EQ(shownPerFrame[5], 2u);
    EXPECT_EQ(shownPerFrame[11], 3u);
    EXPECT_EQ(holder->shown.size(), 3u);
    EXPECT_EQ(holder->shown.back(), frameObjects[2].get());
    EXPECT_EQ(holder->numberOfRunningActions(), 0u);

    Ptr<FrameHolder> empty = make<FrameHolder>();
    stage_->addChild(empty);
    empty->runAction(Animate::create(Animation::create({}, 0.1)));
    frames(1);
    EXPECT_TRUE(empty->shown.empty());
    EXPECT_EQ(empty->numberOfRunningActions(), 0u) << "no frames: done at once";
}

TEST_F(ActionsTest, FollowKeepsTheFollowedNodeCentredWithinItsBoundary) {
    Ptr<Node> camera = stagedNode();
    camera->setPosition(0, 0);
    Ptr<Node> seat = Node::create();
    camera->addChild(seat);
    seat->setPosition(160, 1000);
    camera->runAction(Follow::create(seat.get()));
    frames(1);
    // The figures fit a window of 320 by 480: its centre (160, 240) minus the seat's (160, 1000)
    // gives (0, -760).
    EXPECT_EQ(camera->position(), Vec2(0, -760));
    camera->stopAllActions();

    camera->runAction(Follow::create(seat.get(), Rect{0, 0, 320, 800}));
    frames(1);
    // Without the boundary y would be -760 again. An 800 high boundary in a 480 high window leaves
    // 320 to scroll, so y is held at -320.
    EXPECT_EQ(camera->position(), Vec2(0, -320)) << "the boundary's top stays at the window's top";
    seat->removeFromParent();
    frames(1);
    EXPECT_EQ(camera->numberOfRunningActions(), 0u) << "ends when the followed node leaves";
}

}  // namespace
}  // namespace eng

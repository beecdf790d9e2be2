/*
 * Checks how actions behave when they are chained, repeated, run side by side or eased as a group,
 * above all on which frame their callbacks run. SetUp() puts one node on a running scene and notes
 * the frame count, and mark() makes callbacks that log their name and frame relative to it. A mark
 * of "a@30" therefore means the callback ran during the 30th frame of the test.
 */
#include "engine/actions/CompositeActions.hpp"

#include <gtest/gtest.h>

#include "engine/actions/Ease.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

class CompositeActionsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stage_ = &startScene();
        node = Node::create();
        stage_->addChild(node);
        // Taken after startScene(), which runs a frame itself, so that frame is not counted in the
        // marks.
        first = director().frameCount();
    }
    /// A callback that records the frame (counted from the test's start) it ran on.
    Ptr<CallFunc> mark(std::string name) {
        return CallFunc::create(
            [this, name] { marks.push_back(name + "@" + std::to_string(director().frameCount() - first)); });
    }
    Scene* stage_ = nullptr;
    Ptr<Node> node;
    std::uint64_t first = 0;
    std::vector<std::string> marks;
};

TEST_F(CompositeActionsTest, ASequenceHandsOnTimeAndRunsInstantActionsAtTheBoundaryOnce) {
    // The first move fills frames 1 to 30, and both callbacks run within frame 30. The second move
    // loses no frame to them: 15 frames later it is at 15, and "c" follows at 60.
    node->runAction(Sequence::create(
        {MoveBy::create(0.5, {30, 0}), mark("a"), mark("b"), MoveBy::create(0.5, {0, 30}), mark("c")}));
    frames(29);
    EXPECT_TRUE(marks.empty());
    frames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"a@30", "b@30"}));
    EXPECT_EQ(node->position(), Vec2(30, 0));
    frames(15);
    EXPECT_NEAR(node->position().y, 15, 1e-3);
    frames(100);
    EXPECT_EQ(marks, (std::vector<std::string>{"a@30", "b@30", "c@60"}));
    EXPECT_EQ(node->position(), Vec2(30, 30));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatForeverDoesNotDriftOverThousandsOfFrames) {
    int calls = 0;
    std::vector<std::uint64_t> late;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] {
                                                    ++calls;
                                                    if ((director().frameCount() - first) % 30 != 0) {
                                                        late.push_back(director().frameCount() - first);
                                                    }
                                                })})));
    Ptr<Node> swinger = Node::create();
    stage_->addChild(swinger);
    swinger->runAction(RepeatForever::create(Sequence::create(
        {EaseInOut::create(MoveBy::create(0.25, {10, 0}), 2), MoveBy::create(0.25, {-10, 0})})));
    // 7200 frames are 120 s, or 240 rounds of 0.5 s, each due on a multiple of 30 frames. The
    // swinger is then back at 0, and 15 more frames take it to 10.
    frames(60 * 120);
    EXPECT_EQ(calls, 240);
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(late.empty()) << "first late call on frame " << late.front();
    EXPECT_NEAR(swinger->position().x, 0, 1e-4);
    frames(15);
    EXPECT_NEAR(swinger->position().x, 10, 1e-4);
}

TEST_F(CompositeActionsTest, RepeatRunsItsRoundsBackToBackAndThenEnds) {
    // A round of 0.2 s is 12 frames, so three rounds end on frames 12, 24 and 36, with no idle
    // frame between them.
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.2, {10, 0}), mark("round")}), 3));
    frames(60);
    EXPECT_EQ(marks, (std::vector<std::string>{"round@12", "round@24", "round@36"}));
    EXPECT_EQ(node->position(), Vec2(30, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, AMoveToInsideRepeatForeverReadsItsStartEachRound) {
    // The callback puts the node back to 0 after each move, so 15 frames into the third 0.5 s move
    // x is half of 100. A start kept from an earlier round would not be noticed without that
    // reset.
    node->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(0.5, {100, 0}), CallFuncN::create([](Node* n) { n->setPosition(0, 0); })})));
    frames(60 + 15);  // two rounds, then a quarter of the third
    EXPECT_NEAR(node->position().x, 50, 1e-3);
}

TEST_F(CompositeActionsTest, SpawnRunsTogetherAndLastsAsLongAsItsLongestAction) {
    // The scaling is done at frame 30, but "done" waits for the move, which ends at frame 60.
    node->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(1, {60, 0}), ScaleTo::create(0.5, 2)}), mark("done")}));
    frames(30);
    EXPECT_EQ(node->scale(), 2.0f);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_TRUE(marks.empty());
    frames(30);
    EXPECT_EQ(marks, (std::vector<std::string>{"done@60"}));
}

TEST_F(CompositeActionsTest, ACallbackThatStopsItsOwnSequenceEndsIt) {
    // The callback stops the sequence while it is being stepped, so the rest must not run, even
    // within the same frame.
    node->runAction(Sequence::create({mark("a"), CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                      mark("never"), MoveBy::create(1, {10, 0})}));
    frames(30);
    EXPECT_EQ(marks, (std::vector<std::string>{"a@1"}));
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, AnEasedSequenceThatOvershootsCallsItsCallbackOnce) {
    // Back-out passes 1 before the end and then comes back, so the sequence's end is crossed more
    // than once; the callback must still run once.
    node->runAction(EaseBackOut::create(Sequence::create({MoveBy::create(0.5, {10, 0}), mark("end")})));
    frames(60);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, AnInstantActionRepeatedForeverRunsOncePerFrame) {
    int calls = 0;
    // A round takes no time here, so the repeat has to stop after one round per frame.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(CompositeActionsTest, ActionsOfANodeThatLeavesAreDroppedWithIt) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++calls; })}));
    frames(10);
    node->removeFromParent();
    // Drops the test's own reference too, so that the action manager is left with no target.
    node.reset();
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().actionManager().targetCount(), 0u);
}

}  // namespace
}  // namespace eng

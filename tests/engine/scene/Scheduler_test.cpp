/*
 * Pins down when node timers fire, by running whole frames and reading back a log of the calls.
 * The fixture puts a Ticker on a running scene and notes the frame count; the tests schedule the
 * Ticker's methods, move time on with frames() and look at what was logged. Sixty frames make one
 * second here, so a time in seconds maps to an exact frame. The Ticker's hook lets a test change
 * timers from inside a callback.
 */
#include "engine/scene/Scheduler.hpp"

#include <gtest/gtest.h>

#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

using test::EngineTest;

/// A node whose timer callbacks record (name, frame, dt) and can run a hook.
class Ticker : public Node {
public:
    struct Call {
        std::string name;
        std::uint64_t frame;
        float dt;
    };
    void a(float dt) { record("a", dt); }
    void b(float dt) { record("b", dt); }
    void c(float dt) { record("c", dt); }
    std::vector<Call> calls;
    std::function<void(const std::string&)> hook;

    std::size_t count(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const Call& k) { return k.name == name; }));
    }

private:
    // The call is logged before the hook runs, so a hook that counts calls already sees the
    // current one.
    void record(const std::string& name, float dt) {
        calls.push_back({name, Director::instance().frameCount(), dt});
        if (hook) {
            hook(name);
        }
    }
};

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ticker = make<Ticker>();
        startScene().addChild(ticker);
        // Read after the scene has started, so that start + 1 is the first frame a test runs
        // itself.
        start = director().frameCount();
    }
    Ptr<Ticker> ticker;
    std::uint64_t start = 0;
};

TEST_F(SchedulerTest, AnIntervalTimerFiresOnEveryNthFrameWithoutDrift) {
    ticker->schedule(&Ticker::a, 1.0f);
    frames(60 * 100);
    ASSERT_EQ(ticker->calls.size(), 100u);
    for (std::size_t i = 0; i < ticker->calls.size(); ++i) {
        // Call 0 is due on start + 60 and call 99 on start + 6000, the last frame run. Rounding
        // errors may not add up to even one frame over the 100 seconds.
        EXPECT_EQ(ticker->calls[i].frame, start + 60 * (i + 1)) << "call " << i;
        EXPECT_NEAR(ticker->calls[i].dt, 1.0f, 1e-4);
    }
}

TEST_F(SchedulerTest, AnEveryFrameTimerStartsOnTheFrameAfterItWasScheduled) {
    ticker->schedule(&Ticker::a);
    frames(3);
    ASSERT_EQ(ticker->calls.size(), 3u);
    EXPECT_EQ(ticker->calls[0].frame, start + 1);
    EXPECT_FLOAT_EQ(ticker->calls[0].dt, static_cast<float>(kFrame));
}

TEST_F(SchedulerTest, OneShotAndRepeatWithDelayFireTheRightNumberOfTimes) {
    ticker->scheduleOnce(&Ticker::a, 1.5f);
    // The repeat count comes on top of the first call, so 2 means three calls, and the delay
    // stands in place of the first interval.
    ticker->schedule(&Ticker::b, 0.5f, 2, 1.0f);  // at 1.0, 1.5, 2.0
    frames(600);
    ASSERT_EQ(ticker->count("a"), 1u);
    std::vector<std::uint64_t> bFrames;
    for (const auto& c : ticker->calls) {
        if (c.name == "b") {
            bFrames.push_back(c.frame - start);
        } else {
            EXPECT_EQ(c.frame - start, 90u);
        }
    }
    EXPECT_EQ(bFrames, (std::vector<std::uint64_t>{60, 90, 120}));
    // Timers that have used up their calls must leave the scheduler by themselves, as nothing here
    // unschedules them.
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, TimersFireInTheOrderTheyWereScheduled) {
    ticker->schedule(&Ticker::c);
    ticker->schedule(&Ticker::a);
    ticker->schedule(&Ticker::b);
    frames(1);
    std::vector<std::string> order;
    for (const auto& c : ticker->calls) {
        order.push_back(c.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SchedulerTest, UnschedulingAndSchedulingInsideACallbackBehave) {
    ticker->schedule(&Ticker::a);
    ticker->schedule(&Ticker::b);
    ticker->hook = [&](const std::string& name) {
        // True in the second call of a, on start + 2, before b has had its turn in that frame.
        if (name == "a" && ticker->count("a") == 2) {
            ticker->unschedule(&Ticker::a);  // itself
            ticker->unschedule(&Ticker::b);  // one still to come this frame
            ticker->schedule(&Ticker::c);    // starts next frame
        }
    };
    frames(4);
    std::vector<std::string> order;
    for (const auto& c : ticker->calls) {
        order.push_back(c.name + std::to_string(c.frame - start));
    }
    // There is no b2, because a removed b first, and no c2, because a new timer waits for the next
    // frame.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2", "c3", "c4"}));
}

TEST_F(SchedulerTest, SchedulingASelectorAgainRestartsItsTimer) {
    ticker->schedule(&Ticker::a, 1.0f);
    frames(50);
    // The first timer was due 10 frames from here. Scheduling again drops its 50 frames, so the
    // call comes a full 60 frames from now.
    ticker->schedule(&Ticker::a, 1.0f);
    frames(59);
    EXPECT_TRUE(ticker->calls.empty());
    frames(1);
    EXPECT_EQ(ticker->calls.size(), 1u);
}

TEST_F(SchedulerTest, TimersHoldStillWhilePausedOrOffStageAndEndWithTheirNode) {
    ticker->schedule(&Ticker::a, 0.5f);
    ticker->pauseSchedulerAndActions();
    frames(60);
    EXPECT_TRUE(ticker->calls.empty());
    ticker->resumeSchedulerAndActions();
    // Paused time is not made up: the 60 frames above would have held two calls, yet only the one
    // due after 30 running frames comes.
    frames(30);
    EXPECT_EQ(ticker->calls.size(), 1u);

    Ptr<Ticker> offStage = make<Ticker>();
    offStage->schedule(&Ticker::a);
    frames(10);
    EXPECT_TRUE(offStage->calls.empty());

    // Counts the off-stage timer too, which is registered although it does not run.
    const std::size_t before = director().scheduler().timerCount();
    offStage.reset();  // dies with a timer
    EXPECT_EQ(director().scheduler().timerCount(), before - 1);
    // One more frame after the node's death, in which a timer left behind would call into a
    // destroyed node.
    frames(1);
}

}  // namespace
}  // namespace eng

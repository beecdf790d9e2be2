/*
 * Checks the easing curves as plain functions first, then the actions that wrap another action and
 * bend its time. The curve table needs no engine, while the action tests run on a started scene
 * frame by frame. Exact comparisons are used for end points, since an eased action has to finish
 * on its target whatever its curve does on the way.
 */
#include "engine/actions/Ease.hpp"

#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

struct CurveCase {
    const char* name;
    Easing curve;
    // The rate for the in, out and in-out curves; rows that pass 0 are curves listed without a
    // setting.
    float param;
    float t;
    float expected;
};

TEST(Easing, CurvesTakeTheirStandardValues) {
    // With rate 2, in gives 0.5² = 0.25 and out gives the square root, 0.7071. In-out at 0.25 is
    // half of 0.5², which is 0.125. Bounce in mirrors bounce out: 1 - 0.765625 = 0.234375.
    const CurveCase cases[] = {
        {"linear", Easing::Linear, 0, 0.5f, 0.5f},
        {"in, rate 2", Easing::In, 2, 0.5f, 0.25f},
        {"out, rate 2", Easing::Out, 2, 0.5f, 0.70710678f},
        {"in-out, rate 2, first half", Easing::InOut, 2, 0.25f, 0.125f},
        {"in-out, rate 2, second half", Easing::InOut, 2, 0.75f, 0.875f},
        {"back in pulls back", Easing::BackIn, 0, 0.5f, -0.0876975f},
        {"back out overshoots", Easing::BackOut, 0, 0.5f, 1.0876975f},
        {"back in-out", Easing::BackInOut, 0, 0.25f, -0.0996818f},
        {"elastic in", Easing::ElasticIn, 0.3f, 0.5f, -0.015625f},
        {"elastic out", Easing::ElasticOut, 0.3f, 0.5f, 1.015625f},
        {"elastic in-out, middle", Easing::ElasticInOut, 0.3f, 0.5f, 0.5f},
        {"elastic in-out, quarter", Easing::ElasticInOut, 0.3f, 0.25f, -0.0078125f},
        {"bounce out", Easing::BounceOut, 0, 0.5f, 0.765625f},
        {"bounce in", Easing::BounceIn, 0, 0.5f, 0.234375f},
        {"bounce in-out", Easing::BounceInOut, 0, 0.25f, 0.1171875f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(ease(c.curve, c.t, c.param), c.expected, 1e-4) << c.name;
        EXPECT_NEAR(ease(c.curve, 0, c.param), 0, 1e-5) << c.name << " starts at 0";
        EXPECT_NEAR(ease(c.curve, 1, c.param), 1, 1e-5) << c.name << " ends at 1";
    }
}

class EaseActionTest : public test::EngineTest {};

TEST_F(EaseActionTest, TheBounceWrapperMovesExactlyLikeTheBareAction) {
    Scene& scene = startScene();
    Ptr<Node> bare = Node::create();
    Ptr<Node> wrapped = Node::create();
    scene.addChild(bare);
    scene.addChild(wrapped);
    bare->runAction(MoveTo::create(0.1, {100, 50}));
    wrapped->runAction(EaseBounce::create(MoveTo::create(0.1, {100, 50})));
    // The moves last 6 frames; the other two check that both nodes stay put after the end.
    // Equality on each frame means the wrapper applies no curve.
    for (int i = 0; i < 8; ++i) {
        frames(1);
        EXPECT_EQ(bare->position(), wrapped->position()) << "frame " << i;
    }
    EXPECT_EQ(wrapped->position(), Vec2(100, 50));
}

TEST_F(EaseActionTest, AnEasedActionLandsExactlyOnItsEndAndKeepsItsDuration) {
    Scene& scene = startScene();
    Ptr<Node> node = Node::create();
    scene.addChild(node);
    Ptr<EaseAction> eased = EaseBackOut::create(ScaleTo::create(0.5, 2.0f));
    EXPECT_DOUBLE_EQ(eased->duration(), 0.5);
    node->runAction(eased);
    frames(15);
    EXPECT_GT(node->scale(), 1.5f) << "back-out is ahead of linear half-way";
    // This makes 29 of the 30 frames, where the scale is still above its target; the last frame
    // brings it to exactly 2.
    frames(14);
    EXPECT_GT(node->scale(), 2.0f) << "and overshoots before the end";
    frames(1);
    EXPECT_EQ(node->scale(), 2.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng

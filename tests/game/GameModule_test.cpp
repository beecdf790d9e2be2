/*
 * Checks what the host module lets through to the game: surface sizes, touch coordinates and the
 * work one finger move may cause. The tests call the module as a phone would and look at the
 * result behind it, in the view's frame size, in a layer that notes its touches or in the drawing
 * scene's colour cycle. Limits are tried at the last accepted value and just past it, then with
 * extremes such as infinity and NaN.
 */
#include "hosts/GameModule.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/drawing/Design.hpp"
#include "engine/platform/GLView.hpp"
#include "engine/scene/Layer.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

TEST_F(GameTest, ASurfaceOfSidesOutsideTheSupportedRangeIsRefusedWithOneLineWhicheverSurfaceItIs) {
    constexpr int kMin = eng::kMinSurfaceSide, kMax = eng::kMaxSurfaceSide;
    // One bad side is enough for a refusal, as 320 by 15 shows. With the INT_MAX and INT_MIN
    // pairs, multiplying the sides as int would overflow, so the check has to come before such
    // arithmetic.
    const struct {
        int width, height;
    } refused[] = {{kMin - 1, 480},    {320, kMin - 1}, {kMax + 1, 480}, {320, kMax + 1},   {INT_MAX, 2},
                   {INT_MIN, INT_MIN}, {0, 0},          {-320, 480},     {INT_MAX, INT_MAX}};
    // First as the first surface (the game does not start), then as a surface made again (the
    // game keeps the one it had).
    for (const bool started : {false, true}) {
        // The passes share one module and must run in this order, as the application object is
        // made once per process and the first pass needs it absent.
        if (started) {
            module.surfaceCreated(kMin, kMin);  // the smallest starts the game
            frames(1);
            ASSERT_NE(AppDelegate::shared(), nullptr);
            module.surfaceCreated(kMax, kMax);  // and the largest is taken again
            EXPECT_EQ(view().frameSize(), eng::Size(kMax, kMax));
        }
        for (const auto& size : refused) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            // Cleared for each size, so the single line expected below comes from this call alone.
            log().errorLines.clear();
            module.surfaceCreated(size.width, size.height);
            ASSERT_EQ(log().errorLines.size(), 1u);
            EXPECT_NE(log().errorLines[0].find("is outside 16x16 to 4096x4096 pixels"), std::string::npos)
                << log().errorLines[0];
            if (started) {
                EXPECT_EQ(view().frameSize(), eng::Size(kMax, kMax));
            } else {
                EXPECT_EQ(AppDelegate::shared(), nullptr);
            }
        }
    }
}

/// A layer that notes where each touch reached it, in view pixels.
class TouchNotes : public eng::Layer {
public:
    // The ending of a touch is not overridden, so lifting the finger adds nothing to the notes.
    TouchNotes() { setTouchEnabled(true); }
    void touchesBegan(const eng::TouchList& t) override { seen.push_back(t[0]->locationInView()); }
    void touchesMoved(const eng::TouchList& t) override { seen.push_back(t[0]->locationInView()); }
    std::vector<eng::Vec2> seen;
};

TEST_F(GameTest, TouchCoordinatesReachTheGameWithinWhatAScreenCanDeliver) {
    start();
    auto notes = eng::make<TouchNotes>();
    // The raw pointer stays good because the local Ptr holds the layer to the end of the test.
    TouchNotes* layer = notes.get();
    director().replaceScene(eng::Scene::createWith(notes));
    frames(1);
    constexpr float kLow = host::GameModule::kTouchLow, kHigh = host::GameModule::kTouchHigh;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float given, arrives;
    } cases[] = {
        {100, 100},
        {kLow, kLow},
        {std::nextafter(kLow, -kInf), kLow},
        {kHigh, kHigh},
        {std::nextafter(kHigh, kInf), kHigh},
        {FLT_MAX, kHigh},
        {-FLT_MAX, kLow},
        {kInf, kHigh},
        {-kInf, kLow},
        {std::numeric_limits<float>::quiet_NaN(), kLow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        for (const host::TouchPhase phase : {kDown, kMove}) {
            layer->seen.clear();
            // A move needs a finger that is already down, so this phase leaves two notes and the
            // last one is the move's.
            if (phase == kMove) {
                module.touches(kDown, {{0, {320, 480}}});
            }
            // The y takes the negated value, so one case tries both ends of the range: FLT_MAX
            // arrives as the high limit in x and the low one in y.
            module.touches(phase, {{0, {c.given, -c.given}}});
            module.touches(kUp, {{0, {320, 480}}});
            ASSERT_EQ(layer->seen.size(), phase == kDown ? 1u : 2u);
            const eng::Vec2 arrived = layer->seen.back();
            EXPECT_EQ(arrived.x, c.arrives);
            // std::clamp would hand a NaN back, since its comparisons are false, so the expected
            // low limit is chosen separately.
            const float mirrored = std::isnan(c.given) ? kLow : std::clamp(-c.given, kLow, kHigh);
            EXPECT_EQ(arrived.y, mirrored);
        }
    }
}

// The rainbow pencil takes one hue step a stamp, so its place in the 1530-step cycle counts them.
int hueSteps(const Design& d) {
    // Each of the six phases moves one channel by 255 steps. From pure red in phase 1 blue rises,
    // so a blue of 11 means 11 steps; in phase 2 red falls, so a red of 245 means 255 + 10 = 265.
    // Beyond a full cycle of 1530 the count starts over.
    const Design::Rgb c = d.cycleColour;
    const int within[] = {c.b, 255 - c.r, c.g, 255 - c.b, c.r, 255 - c.g};
    return (d.cyclePhase - 1) * 255 + within[d.cyclePhase - 1];
}

TEST_F(GameTest, OneMoveOfTheFingerDrawsAtMostTheStampsAMoveAcrossTheWindowCan) {
    setenv("SNIFFLE_ANALYTICS_URL", "http://127.0.0.1:9/collect", 1);
    start();
    auto* design = runScene<Design>();
    design->multicolourOn = 1;
    const eng::Vec2 from{100, 400};  // window points
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Both ends of the way are stamped, so 10 points give 11 stamps. A way of kMaxStampsPerMove -
    // 1 points therefore just reaches the limit, and one point more must not pass it.
    const struct {
        eng::Vec2 to;  // window points, or view pixels where `pixels`
        bool pixels;
        int stamps;
    } moves[] = {
        {{110, 400}, false, 11},
        {{100 + Design::kMaxStampsPerMove - 1, 400}, false, Design::kMaxStampsPerMove},
        {{100 + Design::kMaxStampsPerMove, 400}, false, Design::kMaxStampsPerMove},
        {{100, 400 - 5000}, false, Design::kMaxStampsPerMove},
        {{kInf, -kInf}, true, Design::kMaxStampsPerMove},
        {{std::numeric_limits<float>::quiet_NaN(), 0}, true, Design::kMaxStampsPerMove},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.to.x) + ", " + std::to_string(m.to.y));
        design->cycleColour = {255, 0, 0};
        design->cyclePhase = 1;
        touch(kDown, from.x, from.y);  // one stamp, no hue step
        // Set back after the down, so that the steps counted are the move's own.
        design->cycleColour = {255, 0, 0};
        design->cyclePhase = 1;
        // The infinite and NaN positions go to the module as they are, without the conversion from
        // window points.
        const eng::Vec2 to = m.pixels ? m.to : view().designToView(m.to);
        module.touches(kMove, {{0, to}});
        EXPECT_EQ(hueSteps(*design), m.stamps);
        // Lifting the finger ends the stroke, so the next case begins with a new down at the same
        // start.
        module.touches(kUp, {{0, to}});
    }
}

}  // namespace

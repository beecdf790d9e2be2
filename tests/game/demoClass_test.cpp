/*
 * These tests run `ScaleMyView` against a live scene and a settings store, then check the scene's
 * scale and anchor, the stored ratio and the log. An accepted percent p gives a vertical scale of
 * p/100 + 0.01, and a refused one leaves all of that state as it was and logs one error line. The
 * fixture starts a scene before each test that needs one, and `advance` moves game time on so that
 * the scale can reach its end value. The decimal parser is tested without a scene.
 */
#include "Classes/bridge/demoClass.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "Classes/kit/Globals.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class ScaleMyViewTest : public GameTest {
protected:
    // The base set-up comes first. The tests use `runningScene()` without a null check, so they
    // depend on `start()` leaving a scene running.
    void SetUp() override {
        GameTest::SetUp();
        start();
    }
};

// In the last case " +75xyz" reads as 75, skipping the blank, the plus sign and the trailing
// letters, and gives 0.75 + 0.01 = 0.76. The anchor's y is 1 when the gravity flag is set,
// otherwise 0.
TEST_F(ScaleMyViewTest, TheViewScalesToThePercentPinnedAwayFromTheBanner) {
    const struct {
        const char* percent;
        bool gravityBottom;
        float scale;
        float anchorY;
    } cases[] = {
        {"90", false, 0.91f, 0.0f}, {"100", false, 1.01f, 0.0f},     {"1", false, 0.02f, 0.0f},
        {"50", true, 0.51f, 1.0f},  {" +75xyz", false, 0.76f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        eng::Scene* scene = director().runningScene();
        // Puts the scene back to full size with nothing running, so a case can't pass on the scale
        // left by the one before.
        scene->stopAllActions();
        scene->setScale(1.0f);
        eng::SettingsStore::shared().setBool("Ad_Gravity_Bottom", c.gravityBottom);
        demoClass::ScaleMyView(c.percent);
        EXPECT_EQ(scene->anchorPoint(), eng::Vec2(0.5f, c.anchorY));
        // The anchor is expected right after the call, the scale only after half a second of game
        // time.
        advance(0.5);
        EXPECT_NEAR(scene->scaleY(), c.scale, 1e-6);
        EXPECT_EQ(scene->scaleX(), 1.0f);
        EXPECT_NEAR(eng::SettingsStore::shared().getFloat("Scale_Ratio"), c.scale, 1e-6);
    }
}

TEST_F(ScaleMyViewTest, APercentOutsideOneToAHundredIsRefusedAndChangesNothing) {
    demoClass::ScaleMyView("90");
    advance(0.5);
    eng::Scene* scene = director().runningScene();
    // With the flag set, an accepted call would move the anchor to y 1. Still finding 0 shows that
    // a refusal comes before the anchor is touched.
    for (const bool gravityBottom : {false, true}) {
        eng::SettingsStore::shared().setBool("Ad_Gravity_Bottom", gravityBottom);
        for (const char* percent :
             {"0", "abc", "", "-50", "101", "100000", "123456789012345678901234567890"}) {
            SCOPED_TRACE(std::string(percent) +
                         (gravityBottom ? " banner at the bottom" : " banner at the top"));
            const std::size_t flushes = recorder().ofKind("flush").size();
            log().errorLines.clear();
            demoClass::ScaleMyView(percent);
            advance(0.5);
            EXPECT_NEAR(scene->scaleY(), 0.91f, 1e-6);
            EXPECT_EQ(scene->anchorPoint(), eng::Vec2(0.5f, 0.0f));
            EXPECT_EQ(ScalePixels, 90.0f);
            EXPECT_NEAR(eng::SettingsStore::shared().getFloat("Scale_Ratio"), 0.91f, 1e-6);
            EXPECT_EQ(recorder().ofKind("flush").size(), flushes);
            ASSERT_EQ(log().errorLines.size(), 1u);
            EXPECT_EQ(log().errorLines[0],
                      "ScaleMyView: \"" + std::string(percent) +
                          "\" is not a percentage from 1 to 100; the view keeps its scale");
        }
    }
}

TEST_F(ScaleMyViewTest, ASecondIdenticalCallChangesOnlyTheAnchorAndTheLog) {
    demoClass::ScaleMyView("90");
    advance(0.5);
    const std::size_t flushes = recorder().ofKind("flush").size();
    // Moves the anchor off on purpose, since otherwise the second call's setting of it could not
    // be seen.
    director().runningScene()->setAnchorPoint({0.3f, 0.3f});
    demoClass::ScaleMyView("90");
    EXPECT_EQ(recorder().ofKind("flush").size(), flushes);
    EXPECT_EQ(director().runningScene()->numberOfRunningActions(), 0u);
    EXPECT_EQ(director().runningScene()->anchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(log().debugLines.back(), "90 View Scale");
}

// Reading stops at the first character that is no digit, so "12ab3" gives 12. Text without a
// leading number gives 0, and values too large for an int stop at its limits.
TEST(demoClassParse, DecimalsParseLikeTheEntryNeedsAndNeverOverflow) {
    EXPECT_EQ(demoClass::parseDecimal("90"), 90);
    EXPECT_EQ(demoClass::parseDecimal("  -50"), -50);
    EXPECT_EQ(demoClass::parseDecimal("abc"), 0);
    EXPECT_EQ(demoClass::parseDecimal("12ab3"), 12);
    EXPECT_EQ(demoClass::parseDecimal("123456789012345678901234567890"), INT_MAX);
    EXPECT_EQ(demoClass::parseDecimal("-123456789012345678901234567890"), INT_MIN);
}

TEST_F(ScaleMyViewTest, TheVideoAdCallbacksShowAMessageAndStoreTheFlag) {
    demoClass::isAdColonyAdAvailable();
    EXPECT_TRUE(eng::SettingsStore::shared().getBool("isAdColonyAdAvailable"));
    demoClass::AdColonyVideoShown();
    // The default of true means that a false result can only come from a stored value.
    EXPECT_FALSE(eng::SettingsStore::shared().getBool("isAdColonyAdAvailable", true));
    const auto boxes = recorder().ofKind("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("title").asString(), "AdColony ad Available");
    EXPECT_EQ(boxes[0].field("text").asString(), "AdColony ad Available");
    EXPECT_EQ(boxes[1].field("title").asString(), "AdColony Video Compelte");
}

}  // namespace

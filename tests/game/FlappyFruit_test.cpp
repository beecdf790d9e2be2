/*
 * Runs the flapping game on simulated taps and checks the hop, the fall, the scoring, the stored
 * best and the restart after a crash. SetUp() builds the scene, which hangs still until tap()
 * starts the run. From then on ground, obstacles and fruits can each change the outcome, so the
 * tests move them onto the hit box or out of the way to leave just the case they want.
 */
#include "Classes/minigames/FlappyFruit.hpp"

#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class FlappyFruitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        build();
    }
    void build() { game = runScene<FlappyFruit>(); }
    void tap() {
        touch(kDown, 160, 240);
        touch(kUp, 160, 240);
    }
    /// Clears the way: every obstacle far above the course.
    void noObstacles() {
        // Only the height changes. This reaches the obstacles of the scene now in `game`, so it
        // has to be called again after another build().
        for (const auto& wood : game->obstacles->children()) {
            wood->setPosition(wood->position().x, 100000);
        }
    }
    FlappyFruit* game = nullptr;
};

TEST_F(FlappyFruitTest, NothingMovesBeforeTheFirstTapWhichAlsoHopsThenTheCharacterSinksAndTheRunRestarts) {
    EXPECT_EQ(game->obstacles->childCount(), 200u);
    const eng::Vec2 target = game->scrollTarget->position(), flyer = game->character->position();
    advance(2);
    EXPECT_EQ(game->scrollTarget->position(), target);
    EXPECT_EQ(game->character->position(), flyer) << "hanging at mid-height";

    // With the obstacles gone, only the ground can end this run.
    noObstacles();
    tap();
    advance(0.2);
    // The hop of 130 design points is scaled by 480 / 1024 to about 60.9 window points.
    EXPECT_NEAR(game->character->position().y, flyer.y + 130 * 480.0f / 1024, 0.5) << "the first tap hops";
    EXPECT_GT(game->scrollTarget->position().x, target.x) << "scrolling";
    advance(1.3);
    EXPECT_EQ(game->character->position().y, 0) << "sunk to the ground 1.3 s after the hop";
    frames(1);
    EXPECT_EQ(count("audio", "file", "fall.mp3"), 1u);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "FlappyFruit"));
}

TEST_F(FlappyFruitTest, ATapHighUpOnlyStartsTheFall) {
    noObstacles();
    tap();
    // The hop of the first tap would otherwise go on moving the character away from the height set
    // next.
    game->character->stopAllActions();
    // 910 becomes about 426.6 window points, just over the limit of 900, which is about 421.9.
    game->character->setPosition(game->character->position().x, 910 * 480.0f / 1024);
    const float y = game->character->position().y;
    tap();
    frames(6);
    EXPECT_LT(game->character->position().y, y) << "no hop above 900";
}

TEST_F(FlappyFruitTest, AFruitScoresOnceANewBestIsStoredAtOnceAndEqualScoresAreNot) {
    eng::SettingsStore::shared().setInt("HighScore", 1);
    eng::SettingsStore::shared().flush();
    // The scene from SetUp() was made before the 1 was stored, so a new one is built to load it.
    build();
    EXPECT_EQ(game->bestLabel->string(), "1");
    noObstacles();
    tap();
    frames(1);
    for (int n = 0; n < 2; ++n) {
        auto* fruit = static_cast<eng::Sprite*>(game->getChildByTag(FlappyFruit::kFruitTag + n));
        auto* other = static_cast<eng::Sprite*>(game->getChildByTag(FlappyFruit::kFruitTag + n + 1));
        // Two fruits lie on the hit box at once. If a frame took both, the first round would end
        // with a score of 2 instead of 1.
        fruit->setPosition(game->hitBox->position());
        other->setPosition(game->hitBox->position());
        // Counted just before the frame, so only its own writes show: score 1 equals the best of 1
        // and adds none, score 2 beats it and adds one.
        const std::size_t flushes = recorder().ofKind("flush").size();
        frames(1);
        EXPECT_FALSE(fruit->isVisible());
        EXPECT_EQ(game->score, n + 1) << "one fruit a frame";
        EXPECT_EQ(recorder().ofKind("flush").size(), flushes + (n == 0 ? 0u : 1u))
            << "a score equal to the best is not written; a better one at once";
    }
    EXPECT_EQ(eng::SettingsStore::shared().getInt("HighScore"), 2);
    EXPECT_EQ(game->bestLabel->string(), "2");
    EXPECT_EQ(game->scoreLabel->string(), "2");
}

TEST_F(FlappyFruitTest, AnObstacleEndsTheRunOnceAndAFruitInThatFrameStillCounts) {
    tap();
    frames(1);
    auto* wood = game->obstacles->children()[0].get();
    // Obstacle and fruit meet the hit box in the same frame, so the crash must not keep the fruit
    // from being counted.
    wood->setPosition(game->hitBox->position());
    auto* fruit = static_cast<eng::Sprite*>(game->getChildByTag(FlappyFruit::kFruitTag));
    fruit->setPosition(game->hitBox->position());
    frames(1);
    EXPECT_EQ(count("audio", "file", "fall.mp3"), 1u);
    EXPECT_EQ(game->score, 1);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "FlappyFruit"));
}

}  // namespace

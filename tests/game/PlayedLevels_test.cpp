// Each mini-game played through by the child the headless host's `child` command hands a game to:
// it sees only what is drawn (pictures and where they are on the screen) and answers as a child
// does, with a tilt every frame, taps, or an aimed drag; it never moves an item of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Classes/kit/Globals.hpp"
#include "Classes/minigames/BasketFruit.hpp"
#include "Classes/minigames/FlappyFruit.hpp"
#include "Classes/minigames/FruitCollect.hpp"
#include "Classes/minigames/GameEngineLayer.hpp"
#include "engine/base/Random.hpp"
#include "hosts/headless/Child.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

constexpr int kLevelFrames = 62 * 60;  // a level's 61 s and a little

class PlayedLevelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        eng::setRandomSource(std::make_unique<eng::SeededRandom>(38));
    }
    void TearDown() override {
        Level_Timer_Value = Shoot_Level_Timer_Value = Basket_Level_Timer_Value = 0.2f;
        GameTest::TearDown();
    }
    /// A finger on the middle of the window, where the help picture is: the level starts.
    void tapTheHelpPicture() {
        touch(kDown, 160, 240);
        touch(kUp, 160, 240);
    }
    /// Whether the popup says "Level completed", as drawn.
    bool completed(const MiniGameLevel& level) {
        return host::onScreen(*level.popupLabel) && level.popupLabel->string() == "Level completed";
    }
    /// The frames the child plays the running level for until its popup shows (from the help
    /// picture on, which it taps first).
    int playUntilThePopup(const MiniGameLevel& level) {
        for (int n = 1; n <= kLevelFrames; ++n) {
            child.play(*director().runningScene());
            frames(1);
            if (host::onScreen(*level.popupLabel)) {
                return n;
            }
        }
        return kLevelFrames + 1;
    }
    host::Child child{module};
};

// The steps a level is played at: the first level's, and the hardest Next reaches.
struct Level {
    const char* name;
    float step;
    int catches;  ///< the successes that fill the bar at that step
};

// The bars along the top or the bottom of each game (the progress bar, the timer, Flappy's score)
// are drawn inside what a 16:9 phone shows across, a little in from its edges.
TEST_F(PlayedLevelTest, EachGamesBarsAreDrawnInsideA16To9PhoneALittleInFromItsEdges) {
    constexpr float kMargin = 1;  // window points: 2.4 design units, 2.7 pixels at 720 × 1280
    const std::initializer_list<const char*> bars = {"PROGRESSBAR_PANEL.png", "Progress_BASKET.png",
                                                     "Progress_TIMER.png", "ScorePanel.png"};
    runScene<FruitCollect>();
    EXPECT_EQ(game::test::cutOnA16To9Phone(*director().runningScene(), bars, kMargin), "") << "fruit collect";
    runScene<GameEngineLayer>();
    EXPECT_EQ(game::test::cutOnA16To9Phone(*director().runningScene(), bars, kMargin), "")
        << "shoot the fruit";
    runScene<BasketFruit>();
    EXPECT_EQ(game::test::cutOnA16To9Phone(*director().runningScene(), bars, kMargin), "") << "basket fruit";
    runScene<FlappyFruit>();
    EXPECT_EQ(game::test::cutOnA16To9Phone(*director().runningScene(), bars, kMargin), "") << "flappy fruit";
}

TEST_F(PlayedLevelTest, FruitCollectIsWonByTiltingTheSeatUnderTheFruitsEveryFrame) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.02f, 51}}) {
        SCOPED_TRACE(level.name);
        Level_Timer_Value = level.step;
        auto* game = runScene<FruitCollect>();
        EXPECT_LE(playUntilThePopup(*game), kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "fruit collect.mp3"), static_cast<std::size_t>(level.catches));
        EXPECT_FALSE(child.play(*director().runningScene())) << "the child plays on under the popup";
        const auto touches = std::count_if(log().debugLines.begin(), log().debugLines.end(),
                                           [](const std::string& line) { return line.starts_with("X=="); });
        EXPECT_EQ(touches, 1)
            << "one finger on the help picture (each touch's end is logged), none while it fades";
        recorder().events.clear();
        log().debugLines.clear();
    }
}

TEST_F(PlayedLevelTest, BasketFruitIsWonByTiltingEachBasketUnderItsOwnFruit) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.10f, 10}}) {
        SCOPED_TRACE(level.name);
        Basket_Level_Timer_Value = level.step;
        auto* game = runScene<BasketFruit>();
        EXPECT_LE(playUntilThePopup(*game), kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "basket catch.mp3"), static_cast<std::size_t>(level.catches));
        recorder().events.clear();
    }
}

TEST_F(PlayedLevelTest, ShootTheFruitIsWonByAimedShotsOneAReload) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.04f, 25}}) {
        SCOPED_TRACE(level.name);
        Shoot_Level_Timer_Value = level.step;
        auto* game = runScene<GameEngineLayer>();
        EXPECT_LE(playUntilThePopup(*game), kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "fruit hit by arrow.mp3"), static_cast<std::size_t>(level.catches));
        recorder().events.clear();
    }
}

TEST_F(PlayedLevelTest, AFlappyRunScoresFruitByTappingThroughTheGaps) {
    auto* game = runScene<FlappyFruit>();
    int frame = 0;
    for (; frame < 40 * 60 && game->score < 8 && child.play(*director().runningScene()); ++frame) {
        frames(1);
    }
    EXPECT_GE(game->score, 8) << "after " << frame << " frames";
    EXPECT_EQ(count("audio", "file", "point.mp3"), static_cast<std::size_t>(game->score));
    EXPECT_EQ(count("audio", "file", "fall.mp3"), 0u) << "the run went on";
}

/// The step of `level` (1 for the first) when every Next shrinks it.
float tableStep(int level) {
    float step = 0.2f;
    for (int n = 1; n < level; ++n) {
        step = MiniGameLevel::nextStep(step);
    }
    return step;
}

class NextPressTest : public PlayedLevelTest {
protected:
    /// Completes the running level and presses the popup's Next where it is drawn.
    void pressNextOnThePopup(MiniGameLevel* level) {
        tapTheHelpPicture();
        frames(1);
        level->Open_Level_Complete();
        frames(1);
        const auto next = host::onScreen(*level->popupNext);
        ASSERT_TRUE(next);
        touch(kDown, next->midX(), next->midY());
        touch(kUp, next->midX(), next->midY());
        frames(1);
    }
    /// Two Next presses from the level before the game's last one: the first reaches its step,
    /// the second keeps it.
    template <class Game>
    void pressNextTwice(float* step, int lastLevel) {
        *step = tableStep(lastLevel - 1);
        pressNextOnThePopup(runScene<Game>());
        EXPECT_EQ(*step, tableStep(lastLevel));
        advance(2.1);  // the fade to the next level
        pressNextOnThePopup(runScene<Game>());
        EXPECT_EQ(*step, tableStep(lastLevel)) << "no harder: a level at the next step could not be won";
    }
};

TEST_F(NextPressTest, NextStopsAtTheLastStepEachGamesLevelCanBeWonWith) {
    pressNextTwice<BasketFruit>(&Basket_Level_Timer_Value, 6);
    pressNextTwice<GameEngineLayer>(&Shoot_Level_Timer_Value, 10);
    pressNextTwice<FruitCollect>(&Level_Timer_Value, 12);
}

}  // namespace

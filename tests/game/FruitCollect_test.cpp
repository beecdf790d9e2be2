/*
 * Checks the arithmetic of time and difficulty through static functions, then plays a
 * fruit-collecting level by taps, tilts and stepped time. The level stands still until a first
 * tap, given by start(); from then on a clock runs down from 60 and successes fill a bar, and a
 * popup ends the level when the bar is full or the clock falls below zero. The step each success
 * adds lives in the global Level_Timer_Value, which outlasts a scene, so Next can pass a harder
 * level on. Several tests set the seconds or call an ending directly to reach a state without the
 * wait.
 */
#include "Classes/minigames/FruitCollect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/kit/Globals.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

// Minutes wrap at the hour: 3661 s is 61 minutes and 1 second, and the 61 shows as 01.
TEST(LevelFrameTest, TheTimeReadsMinutesAndSecondsInTwoDigitsEach) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{60, "01 : 00"}, {9, "00 : 09"}, {70, "01 : 10"}, {0, "00 : 00"}, {3661, "01 : 01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MiniGameLevel::Format_Time(c.seconds), c.text) << c.seconds;
    }
}

TEST(LevelFrameTest, EachNextShrinksTheStepByTheTableUntilALevelCouldNoLongerBeWon) {
    // The successes each level needs to fill the bar (steps added in float, as the fill does),
    // level after level of Next presses, in each game: the table down to the last step its level
    // can still be won with, then that step for good.
    const int table[] = {5, 6, 7, 8, 9, 10, 13, 17, 20, 25, 34, 51, 101};
    // The last level is the last one whose count is within reach. With 12 in reach it is level 6,
    // needing 10, as level 7 needs 13; with 29 it is level 10 (25, then 34), with 60 level 12 (51,
    // then 101).
    const struct {
        const char* game;
        int reachable;  // the successes a child can reach in a level of that game
        int lastLevel;  // the level whose step Next keeps from then on
    } games[] = {{"basket fruit", 12, 6}, {"shoot the fruit", 29, 10}, {"fruit collect", 60, 12}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.game);
        // The step stays a float because its rounding shows in the counts: steps of about 0.02 and
        // 0.01 take 51 and 101 additions, not 50 and 100.
        float step = 0.2f;
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE(level);
            // Levels run to 20 but the table has 13 entries; the min repeats the game's last level
            // and keeps the index inside the table.
            const int expected = table[std::min(level, g.lastLevel) - 1];
            EXPECT_EQ(MiniGameLevel::successesToFill(step, g.reachable), expected);
            // A game that stops before level 7 still holds an earlier step and is left out. The
            // tiny excess matters: 0.02 less gives 0.06 and 17 successes, where 0.01 less would
            // give 0.07 and 15.
            if (level == 7 && g.lastLevel >= 7) {
                EXPECT_GT(step, 0.08f) << "stored slightly above 0.08: the next decrement is still 0.02";
            }
            step = MiniGameLevel::harderStep(step, g.reachable);
        }
    }
    // Without the stop the table runs on to nothing and below, where no bar fills.
    float step = 0.2f;
    for (int level = 1; level < 14; ++level) {
        step = MiniGameLevel::nextStep(step);
    }
    EXPECT_NEAR(step, 3.5e-9, 1e-9) << "level 14";
    // The second argument caps the count. An answer one above the cap, 201 for 200, means that the
    // bar did not fill, here because the step has fallen below zero.
    EXPECT_EQ(MiniGameLevel::successesToFill(MiniGameLevel::nextStep(step), 200), 201) << "level 15 on";
}

class FruitCollectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        Level_Timer_Value = 0.2f;
        build();
    }
    void TearDown() override {
        // Next and the climb test change this global, which would otherwise carry over into later
        // tests.
        Level_Timer_Value = 0.2f;
        GameTest::TearDown();
    }
    void build() { game = runScene<FruitCollect>(); }
    void start() {
        touch(kDown, 160, 240);
        touch(kUp, 160, 240);
        frames(1);
    }
    int visibleStars() {
        int n = 0;
        for (eng::Sprite* star : game->stars) {
            n += star->isVisible();
        }
        return n;
    }
    FruitCollect* game = nullptr;
};

TEST_F(FruitCollectTest, NothingMovesUntilTheFirstTouchThenTheSeatClimbsAndTheClockRuns) {
    EXPECT_EQ(game->timerLabel->string(), "01 : 00") << "at once, though made as 00:00";
    EXPECT_EQ(game->levelState, MiniGameLevel::kHelpShowing);
    const eng::Vec2 seat = game->seat->position();
    tilt(0.8);
    advance(1);
    EXPECT_EQ(game->seat->position(), seat) << "still, and tilting does nothing";

    start();
    EXPECT_EQ(game->levelState, MiniGameLevel::kPlaying);
    EXPECT_EQ(count("audio", "file", "plant grow.mp3"), 1u);
    EXPECT_EQ(count("audio", "file", "you need to collect maximum fruit.mp3"), 1u);
    const float before = game->seat->position().y;
    frames(12);
    EXPECT_GT(game->seat->position().y, before) << "climbing";
    EXPECT_GT(game->dots->childCount(), 10u) << "a stem dot each frame";

    // The frames run so far add up to less than a second, so 50 s bring 50 ticks: 60 - 50 = 10,
    // the value that sets off the voice.
    advance(50);
    EXPECT_EQ(game->remainingSeconds, 10);
    EXPECT_EQ(count("audio", "file", "hurry up time is running.mp3"), 1u) << "when exactly 10 remain";
    EXPECT_EQ(game->timerLabel->string(), "00 : 10");
}

TEST_F(FruitCollectTest, ABombPastTenSkipsTheHurryVoiceAndTheNextTickBelowZeroFails) {
    start();
    // The voice is tied to the value 10, not to ten or less, so a clock that jumps from 15 to 5
    // passes it by.
    game->remainingSeconds = 5;  // a bomb at 15
    // Five ticks bring the clock to 0, which does not end the level yet; the sixth tick does.
    advance(5.1);
    EXPECT_EQ(count("audio", "file", "hurry up time is running.mp3"), 0u);
    EXPECT_EQ(game->timerLabel->string(), "00 : 00");
    advance(1);
    EXPECT_TRUE(game->popup->isVisible());
    EXPECT_EQ(game->popupLabel->string(), "Level Failed");
    EXPECT_EQ(game->popupHome->parent()->position(), eng::Vec2(255 * game->sx, 340 * game->sy));
    EXPECT_EQ(game->popupReplay->parent()->position(), eng::Vec2(505 * game->sx, 340 * game->sy));
    EXPECT_GT(game->popupNext->parent()->position().x, 10000) << "Next is out of reach";
    EXPECT_EQ(count("audio", "file", "level failed.mp3"), 1u);
    EXPECT_EQ(count("java", "method", "showInterstitialAd"), 0u) << "no ad on failure";
    EXPECT_FALSE(game->homeButton->isVisible());
    EXPECT_EQ(game->seat->position(), eng::Vec2(160, 240)) << "the camera is put back";
    EXPECT_EQ(game->position(), eng::Vec2(0, 0));
}

TEST_F(FruitCollectTest, StarsFollowTheSecondsLeftAndMoreThanAMinuteEarnsAllThree) {
    // The limits 40, 20 and 0 belong to the lower side: 41 seconds give three stars and 40 two, 21
    // two and 20 one, 1 one and 0 none.
    const struct {
        int seconds;
        int stars;
    } cases[] = {{75, 3}, {61, 3}, {60, 3}, {41, 3}, {40, 2}, {21, 2}, {20, 1}, {1, 1}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        build();
        start();
        game->remainingSeconds = c.seconds;
        for (int n = 0; n < 5; ++n) {
            game->addProgress();  // five successes at 0.2 fill the bar
        }
        EXPECT_TRUE(game->popup->isVisible());
        EXPECT_EQ(game->popupLabel->string(), "Level completed");
        advance(1);
        EXPECT_EQ(visibleStars(), c.stars);
        EXPECT_EQ(game->fireworks != nullptr, c.stars > 0);
    }
    // The trace runs on through the rebuilt scenes, so the total is one ad for each of the 10
    // wins, those without a star included.
    EXPECT_EQ(count("java", "method", "showInterstitialAd"), std::size(cases));
}

/// The relative luminance of a screen colour (sRGB), as contrast ratios are reckoned.
double luminance(int r, int g, int b) {
    // Turns a channel from 0 to 255 into linear light. The weights below add up to 1, so white
    // gives 1, black 0 and full red 0.2126.
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

TEST_F(FruitCollectTest, ThePopupsWordsStandOutFromTheBarBehindThemAsLargeTextMust) {
    // The words keep their red; what lies behind them on the screen (the screen's pixels in the
    // label's box that are not the words' own colour) must set them off at 3 to 1 or more.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "Level completed" : "Level Failed");
        build();
        start();
        if (won) {
            game->remainingSeconds = 10;  // one star: its fireworks stay clear of the words
            for (int n = 0; n < 5; ++n) {
                game->addProgress();
            }
        } else {
            game->remainingSeconds = 0;
            advance(1);
        }
        advance(1);
        ASSERT_TRUE(game->popup->isVisible());
        const eng::Label* label = game->popupLabel;
        const eng::Size size = label->contentSize();
        const eng::Vec2 low = label->convertToWorldSpace({0, 0}),
                        high = label->convertToWorldSpace({size.width, size.height});
        const eng::Image screen = renderer().readPixels(0, 0, 640, 960);
        const eng::Color3B words = label->color();
        std::vector<double> behind;
        // World y grows upwards but picture rows count from the top, at two pixels a point: a top
        // edge at y = 300 becomes row (480 - 300) * 2 = 360.
        for (int row = static_cast<int>((480 - high.y) * 2); row < static_cast<int>((480 - low.y) * 2);
             ++row) {
            for (int column = static_cast<int>(low.x * 2); column < static_cast<int>(high.x * 2); ++column) {
                const std::uint8_t* p =
                    &screen.rgba[(static_cast<std::size_t>(row) * screen.width + column) * 4];
                // A summed channel difference of up to 90 still counts as the words' colour, which
                // keeps close blends at the letters' edges out of the background.
                if (std::abs(p[0] - words.r) + std::abs(p[1] - words.g) + std::abs(p[2] - words.b) > 90) {
                    behind.push_back(luminance(p[0], p[1], p[2]));
                }
            }
        }
        ASSERT_GT(behind.size(), 1000u);
        // The median stands for the bar, so a minority of blended or stray pixels cannot sway it
        // as they would a mean.
        std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
        const double back = behind[behind.size() / 2], front = luminance(words.r, words.g, words.b);
        EXPECT_GE((std::max(back, front) + 0.05) / (std::min(back, front) + 0.05), 3.0)
            << "the words' luminance " << front << ", the bar's " << back;
    }
}

TEST_F(FruitCollectTest, NextMakesTheLevelHarderReplayKeepsItAndHomeLeaves) {
    start();
    game->Open_Level_Complete();
    game->Next(game->popupNext);
    frames(1);
    EXPECT_FLOAT_EQ(Level_Timer_Value, 0.18f);
    EXPECT_TRUE(transitionsTo("Fade", 2.0, "FruitCollect"));
    // The scene has been replaced, so the old pointer no longer means the running level; the new
    // level is the running scene's first child.
    game = static_cast<FruitCollect*>(director().runningScene()->children()[0].get());
    EXPECT_EQ(game->remainingSeconds, 60);
    EXPECT_EQ(game->levelState, MiniGameLevel::kHelpShowing);

    start();
    game->Open_Level_Failed();
    game->Replay(game->popupReplay);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 2.0, "FruitCollect"));
    EXPECT_FLOAT_EQ(Level_Timer_Value, 0.18f) << "Replay keeps the step";

    game = static_cast<FruitCollect*>(director().runningScene()->children()[0].get());
    game->Home(game->popupHome);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 2.0, "HelloWorld"));
}

TEST_F(FruitCollectTest, TheClimbIsFiveOrEightPointsATickAndTheSeatWrapsAtTheEdges) {
    start();
    frames(1);
    const float y = game->seat->position().y;
    frames(6);  // the 0.1 s moves land
    const float fiveEach = game->seat->position().y - y;
    EXPECT_GT(fiveEach, 0);

    Level_Timer_Value = 0.16f;
    build();
    start();
    frames(1);
    const float y2 = game->seat->position().y;
    frames(6);
    // 8 / 5 is 1.6; asking for 1.4 leaves room for moves that are only partly done when the height
    // is read.
    EXPECT_GT(game->seat->position().y - y2, fiveEach * 1.4f) << "8 points a tick from 0.16 on";

    // A climb move still running would overwrite the position set by hand.
    game->seat->stopAllActions();
    game->seat->setPosition(315, game->seat->position().y);
    bool wrapped = false;
    // The seat is looked at after each tilt, since it may leave 0 again later; 60 rounds bound the
    // loop if it does not wrap.
    for (int i = 0; i < 60 && !wrapped; ++i) {
        frames(1);
        tilt(1.0);
        wrapped = game->seat->position().x == 0;
    }
    EXPECT_TRUE(wrapped) << "past the right edge the seat is put at x = 0";
}

TEST_F(FruitCollectTest, TwoFruitsInTheCatchZoneCountOneAFrameTheLowerTagFirst) {
    start();
    frames(1);
    auto* first = static_cast<eng::Sprite*>(game->getChildByTag(FruitCollect::kFruitTag));
    auto* second = static_cast<eng::Sprite*>(game->getChildByTag(FruitCollect::kFruitTag + 1));
    ASSERT_TRUE(first && second);
    const float fill = game->progressFill->scaleX();
    // Both fruits are put on the zone before the same frame, so their places cannot decide which
    // is caught and only the order of tags is left.
    first->setPosition(game->catchZone->position());
    second->setPosition(game->catchZone->position());
    frames(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible()) << "one a frame";
    EXPECT_FLOAT_EQ(game->progressFill->scaleX(), fill + 0.2f);
    // Put on the zone again, since the frame in between may have moved the two apart.
    second->setPosition(game->catchZone->position());
    frames(1);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(count("audio", "file", "fruit collect.mp3"), 2u);
}

}  // namespace

// Each mini-game played through by a child: the test sees only what is drawn (pictures and where
// they are on the screen) and answers as a child does, with a tilt every frame, taps, or an aimed
// drag; it never moves an item of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "Classes/kit/Globals.hpp"
#include "Classes/minigames/BasketFruit.hpp"
#include "Classes/minigames/FlappyFruit.hpp"
#include "Classes/minigames/FruitCollect.hpp"
#include "Classes/minigames/GameEngineLayer.hpp"
#include "engine/base/Random.hpp"
#include "tests/game/Child.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;
using game::test::Seen;
using game::test::seenPicture;
using game::test::seenPictures;
using game::test::steer;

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
    /// A finger on the middle of the help picture: the level starts.
    void tapTheHelpPicture() {
        touch(kDown, 160, 240);
        touch(kUp, 160, 240);
    }
    /// Whether the popup says "Level completed", as drawn.
    bool completed(const MiniGameLevel& level) {
        return game::test::onScreen(*level.popupLabel) && level.popupLabel->string() == "Level completed";
    }
    /// The frames a level takes until its popup shows, playing `frame` each frame.
    template <typename Play>
    int playUntilThePopup(const MiniGameLevel& level, Play frame) {
        for (int n = 1; n <= kLevelFrames; ++n) {
            frame();
            frames(1);
            if (game::test::onScreen(*level.popupLabel)) {
                return n;
            }
        }
        return kLevelFrames + 1;
    }
    /// The lowest picture above `y` (by its middle), if any.
    static const Seen* lowestAbove(const std::vector<Seen>& seen, float y) {
        const Seen* lowest = nullptr;
        for (const Seen& s : seen) {
            if (s.box.midY() > y && (!lowest || s.box.midY() < lowest->box.midY())) {
                lowest = &s;
            }
        }
        return lowest;
    }
};

// The steps a level is played at: the first level's, and the hardest Next reaches.
struct Level {
    const char* name;
    float step;
    int catches;  ///< the successes that fill the bar at that step
};

TEST_F(PlayedLevelTest, FruitCollectIsWonByTiltingTheSeatUnderTheFruitsEveryFrame) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.02f, 51}}) {
        SCOPED_TRACE(level.name);
        Level_Timer_Value = level.step;
        auto* game = runScene<FruitCollect>();
        tapTheHelpPicture();
        float lastX = 160;
        const int took = playUntilThePopup(*game, [&] {
            // The seat is the flower; the fruits and bombs hang below the leaves, coming down.
            const auto seat = seenPicture(*game, "FlowerSeat.png");
            ASSERT_TRUE(seat);
            const float x = seat->box.midX(), y = seat->box.midY();
            const std::vector<Seen> fruit = seenPictures(*game, "Fruit");
            const std::vector<Seen> bombs = seenPictures(*game, "Bomb");
            float target = x;
            if (const Seen* next = lowestAbove(fruit, y - 20)) {
                target = next->box.midX();
            }
            if (const Seen* bomb = lowestAbove(bombs, y - 40); bomb && bomb->box.midY() < y + 120) {
                // a bomb coming: keep well to the other side of it
                target = bomb->box.midX() < 160 ? bomb->box.midX() + 110 : bomb->box.midX() - 110;
            }
            tilt(steer(x, lastX, target));
            lastX = x;
        });
        EXPECT_LE(took, kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "fruit collect.mp3"), static_cast<std::size_t>(level.catches));
        recorder().events.clear();
    }
}

TEST_F(PlayedLevelTest, BasketFruitIsWonByTiltingEachBasketUnderItsOwnFruit) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.10f, 10}}) {
        SCOPED_TRACE(level.name);
        Basket_Level_Timer_Value = level.step;
        auto* game = runScene<BasketFruit>();
        tapTheHelpPicture();
        float lastX = 160;
        const int took = playUntilThePopup(*game, [&] {
            // The child holds a basket up in each hand: the left one a quarter of the picture in
            // from its left edge, the right one seven tenths; the help picture tells which fruit
            // goes where.
            const auto child = seenPicture(*game, "Basket_character.png");
            ASSERT_TRUE(child);
            const eng::Rect body = child->box;
            const float x = body.midX(), baskets = body.minY() + 0.64f * body.size.height;
            const float left = body.minX() + 0.25f * body.size.width - x;
            const float right = body.minX() + 0.707f * body.size.width - x;
            // The lowest fruit still above the baskets, with the basket it goes in.
            std::optional<std::pair<Seen, float>> next;
            for (auto [image, basket] :
                 {std::pair{"Basket_Fruit2.png", left}, std::pair{"Basket_Fruit1.png", right}}) {
                const std::vector<Seen> fruit = seenPictures(*game, image);
                const Seen* lowest = lowestAbove(fruit, baskets - 5);
                if (lowest && (!next || lowest->box.midY() < next->first.box.midY())) {
                    next = std::pair{*lowest, basket};
                }
            }
            float target = x;
            if (next) {
                target = std::clamp(next->first.box.midX() - next->second, 10.0f, 310.0f);
            }
            for (const Seen& bomb : seenPictures(*game, "Basket_Bomb.png")) {
                const bool close = bomb.box.maxY() > baskets - 10 && bomb.box.minY() < baskets + 50;
                const float from = std::min(x, target) - 70, to = std::max(x, target) + 70;
                if (close && bomb.box.midX() > from && bomb.box.midX() < to) {
                    // in the way: wait aside on the side it stands, unless the edge is there
                    const bool leftOfIt = x < bomb.box.midX();
                    const float aside = bomb.box.midX() + (leftOfIt ? -80.0f : 80.0f);
                    target =
                        aside > 10 && aside < 310 ? aside : bomb.box.midX() + (leftOfIt ? 80.0f : -80.0f);
                }
            }
            tilt(steer(x, lastX, target));
            lastX = x;
        });
        EXPECT_LE(took, kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "basket catch.mp3"), static_cast<std::size_t>(level.catches));
        recorder().events.clear();
    }
}

/// Where a child has learnt that arrows leave the bow, and how they fly: 650 points a second,
/// falling 320 points a second faster each second.
constexpr eng::Vec2 kBow{83 * 320 / 768.0f, 452 * 480 / 1024.0f};

/// The launch angle (degrees above the horizontal) whose arrow meets a fruit now at `at` falling
/// at `speed` (points a frame), as a child who has shot a few arrows judges it.
float angleFor(eng::Vec2 at, eng::Vec2 speed) {
    float best = 45, bestMiss = 1e9f;
    for (float angle = 0; angle <= 80; angle += 0.5f) {
        const double a = angle / 180.0 * 3.141592;
        eng::Vec2 v{static_cast<float>(std::cos(a) * 650), static_cast<float>(std::sin(a) * 650)};
        eng::Vec2 p = kBow;
        for (int n = 1; n <= 90; ++n) {
            v.y -= 320.0f / 60;
            p = p + v * (1.0f / 60);
            const eng::Vec2 fruit = at + speed * static_cast<float>(n);
            const float miss = std::hypot(p.x - fruit.x, p.y - fruit.y);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = angle;
            }
        }
    }
    return best;
}

TEST_F(PlayedLevelTest, ShootTheFruitIsWonByAimedShotsOneAReload) {
    for (const Level& level : {Level{"first", 0.2f, 5}, Level{"hardest", 0.04f, 25}}) {
        SCOPED_TRACE(level.name);
        Shoot_Level_Timer_Value = level.step;
        auto* game = runScene<GameEngineLayer>();
        tapTheHelpPicture();
        std::map<eng::Node*, eng::Vec2> lastSeen;  // where each fruit was a frame ago
        const int took = playUntilThePopup(*game, [&] {
            std::map<eng::Node*, eng::Vec2> now;
            const Seen* aimAt = nullptr;
            eng::Vec2 speed;
            const std::vector<Seen> fruit = seenPictures(*game, "ShootFruit_");
            for (const Seen& f : fruit) {
                now[f.node] = {f.box.midX(), f.box.midY()};
                const auto before = lastSeen.find(f.node);
                if (before == lastSeen.end()) {
                    continue;
                }
                const eng::Vec2 v = now[f.node] - before->second;
                const bool falling = std::abs(v.x) < 0.01f && v.y < 0 && v.y > -2;  // not on an arrow
                if (falling && f.box.midY() > 120 && f.box.maxY() < 480 &&
                    (!aimAt || f.box.midY() < aimAt->box.midY())) {
                    aimAt = &f;
                    speed = v;
                }
            }
            lastSeen = now;
            // The bow is drawn drawn back (the hand's other picture) until it is ready again.
            const bool ready = seenPicture(*game, "Shoot_Character1_hand.png").has_value();
            if (!aimAt || !ready) {
                return;
            }
            // Aim: the finger runs up the right of the screen and along the top until the arm
            // turns to the angle wanted (the arm is drawn at 55° less the aim), then lets go.
            const float want = 90 - angleFor({aimAt->box.midX(), aimAt->box.midY()}, speed) - 35;
            const auto finger = [](float s) {
                return s < 0.5f ? eng::Vec2{300, 130 + 680 * s} : eng::Vec2{300 - 560 * (s - 0.5f), 470};
            };
            float lo = 0, hi = 1;
            touch(kDown, finger(0.5f).x, finger(0.5f).y);
            for (int step = 0; step < 16; ++step) {
                const float mid = (lo + hi) / 2;
                touch(kMove, finger(mid).x, finger(mid).y);
                (game->archerHand->rotation() > want ? lo : hi) = mid;  // higher up: less rotation
            }
            touch(kUp, finger(lo).x, finger(lo).y);
        });
        EXPECT_LE(took, kLevelFrames);
        EXPECT_TRUE(completed(*game));
        EXPECT_EQ(count("audio", "file", "fruit hit by arrow.mp3"), static_cast<std::size_t>(level.catches));
        recorder().events.clear();
    }
}

TEST_F(PlayedLevelTest, AFlappyRunScoresFruitByTappingThroughTheGaps) {
    auto* game = runScene<FlappyFruit>();
    tapTheHelpPicture();
    int lastTap = 0;
    int frame = 0;
    for (; frame < 40 * 60 && game->score < 8 && !director().isInTransition(); ++frame) {
        const auto flyer = seenPicture(*game, "Character_2.png");
        ASSERT_TRUE(flyer);
        const float x = flyer->box.midX(), y = flyer->box.midY();
        // The next fruit ahead sets the height; the logs near (from just behind it to those
        // coming within 70 or 110 points) bound it: over a log standing up from below, under one
        // hanging from above, with room for the body (17 points each way) and a margin.
        const std::vector<Seen> fruits = seenPictures(*game, "Fruit_");
        const Seen* fruitAhead = nullptr;
        for (const Seen& f : fruits) {
            if (f.box.maxX() > x - 10 && (!fruitAhead || f.box.midX() < fruitAhead->box.midX())) {
                fruitAhead = &f;
            }
        }
        float target = fruitAhead ? fruitAhead->box.midY() : 240;
        float low = 40, high = 440;
        for (const eng::Ptr<eng::Node>& log : game->obstacles->children()) {
            const eng::Rect box = host::worldBox(*log);
            const bool below = box.midY() < 240;
            if (box.maxX() < x - 40 || box.minX() > x + (below ? 70 : 110)) {
                continue;  // behind, or still far: rising over one is quicker than sinking under
            }
            if (below) {
                low = std::max(low, box.maxY() + 22);
            } else {
                high = std::min(high, box.minY() - 22);
            }
        }
        for (const Seen& bee : seenPictures(*game, "bee")) {  // a bee coming: pass it on the far side
            if (bee.box.maxX() > x - 40 && bee.box.minX() < x + 140) {
                if (bee.box.midY() > y) {
                    high = std::min(high, bee.box.minY() - 22);
                } else {
                    low = std::max(low, bee.box.maxY() + 22);
                }
            }
        }
        target = std::clamp(target, low, std::max(low, high));
        // A tap lifts 61 points: not into a log above, unless it must clear one below.
        if (y < target && (y + 61 < high || y < low) && frame - lastTap >= 6) {
            tapTheHelpPicture();  // anywhere on the screen
            lastTap = frame;
        }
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
        const auto next = game::test::onScreen(*level->popupNext);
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

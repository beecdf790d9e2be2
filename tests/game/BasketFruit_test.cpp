/*
 * Plays the basket scene through tilts, touches and frames, then checks it by its own counters,
 * node positions and the recorded audio events. SetUp leaves a running scene in `game`, and
 * start() taps once to begin the level. Test items go in by hand, with tags drawn from the scene's
 * left, right and bomb counters, because the tag ties an item to a basket. The level timer value
 * is a global that outlives a scene, so it is put back before and after a test.
 */
#include "Classes/minigames/BasketFruit.hpp"

#include <gtest/gtest.h>

#include "Classes/kit/Globals.hpp"
#include "engine/render/Label.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class BasketFruitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        // Set before the scene is built, so that a value lowered by an earlier test cannot reach
        // this one.
        Basket_Level_Timer_Value = 0.2f;
        game = runScene<BasketFruit>();
    }
    void TearDown() override {
        Basket_Level_Timer_Value = 0.2f;
        GameTest::TearDown();
    }
    void start() {
        touch(kDown, 160, 240);
        touch(kUp, 160, 240);
        frames(1);
    }
    /// A new item of a series, held still where it is put.
    eng::Sprite* item(const char* file, int tag, eng::Vec2 at) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
        s->setScale(game->sx, game->sy);
        s->setPosition(at);
        game->addChild(s, 6, tag);
        return s.get();
    }
    BasketFruit* game = nullptr;
};

TEST_F(BasketFruitTest, TheCharacterIsSteeredFromTheStartAndWrapsAtTheEdges) {
    const float x = game->character->position().x;
    tilt(0.5);
    advance(0.5);
    EXPECT_NEAR(game->character->position().x, x + 50 * game->sx * 0.5f, 0.01) << "before the level starts";
    // 330 lies beyond the 320-point width of the window, so the next tilt has to wrap the
    // character.
    game->character->setPosition(330, game->character->position().y);
    tilt(0.1);
    EXPECT_EQ(game->character->position().x, 0) << "past the right edge: at the left";
    EXPECT_EQ(count("audio", "op", "musicVolume"), 0u) << "no volume rule at the build";
}

TEST_F(BasketFruitTest, EachBasketCatchesItsOwnFruitBombsCountOnceAndDecorationsFallThrough) {
    start();
    // With the generator stopped, no random item can fall into a basket and disturb the counts
    // below.
    game->unschedule(&BasketFruit::Generate_Fruit);
    frames(1);
    const eng::Vec2 left = game->leftZone->position(), right = game->rightZone->position();
    // A tag is the counter's present value, and the counter then steps on, as if the scene had
    // made the item itself.
    const int l = game->leftCounter++, r = game->rightCounter++, b = game->bombCounter++;
    eng::Sprite* leftInRight = item("Basket_Fruit2.png", l, right);
    eng::Sprite* rightInRight = item("Basket_Fruit1.png", r, right);
    eng::Sprite* decoration = item("Basket_Fruit3.png", eng::Node::kNoTag, left);
    const int seconds = game->remainingSeconds;
    eng::Sprite* bomb = item("Basket_Bomb.png", b, (left + right) * 0.5f);  // over both baskets
    frames(1);
    EXPECT_TRUE(leftInRight->isVisible()) << "a left fruit is not caught by the right basket";
    EXPECT_FALSE(rightInRight->isVisible());
    EXPECT_TRUE(decoration->isVisible());
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_EQ(game->remainingSeconds, seconds - 10) << "once";
    bool labelAtLeft = false;
    for (const auto& child : game->children()) {
        // If no "-10" label exists, the flag stays false and the check below fails as well.
        if (auto* label = dynamic_cast<eng::Label*>(child.get()); label && label->string() == "-10") {
            labelAtLeft = label->position() == left;
        }
    }
    EXPECT_TRUE(labelAtLeft) << "shown at the left basket";
    // One catch fills a fifth of the bar; the second catch below brings it to 0.4.
    EXPECT_FLOAT_EQ(game->progressFill->scaleX(), 0.2f);

    leftInRight->setPosition(game->leftZone->position());
    frames(1);
    EXPECT_FALSE(leftInRight->isVisible()) << "its own basket catches it";
    EXPECT_FLOAT_EQ(game->progressFill->scaleX(), 0.4f);
}

TEST_F(BasketFruitTest, TheVolumeRuleWaitsForNextAndItsFailureVoiceIsItsOwn) {
    start();
    game->remainingSeconds = 0;
    advance(1.1);
    EXPECT_EQ(count("audio", "file", "ops level failed try again.mp3"), 1u);
    game->Next(game->popupNext);
    EXPECT_EQ(count("audio", "op", "musicVolume"), 1u);
    EXPECT_FLOAT_EQ(Basket_Level_Timer_Value, 0.18f);
    frames(1);
    EXPECT_TRUE(transitionsTo("Fade", 2.0, "BasketFruit"));
}

}  // namespace

/*
 * Plays the arrow-shooting layer through touches and stepped frames, then reads its public fields,
 * the recorded audio calls and the Box2D bodies behind the arrow. The fixture puts the layer on
 * screen before a test begins, and targets are given relative to the aim pivot. The first touch
 * only starts the level, so the shooting tests spend one drag on it before they aim. After a shot
 * the bow needs two seconds, which the tests step through before they expect another arrow. The
 * last test leaves the game out and feeds the contact listener from a small physics world of its
 * own.
 */
#include "Classes/minigames/GameEngineLayer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/kit/Globals.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class ShootTest : public GameTest {
protected:
    // The timer value is a global that outlives the layer, so it is set before the layer is built
    // and put back in TearDown.
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        Shoot_Level_Timer_Value = 0.2f;
        game = runScene<GameEngineLayer>();
    }
    void TearDown() override {
        Shoot_Level_Timer_Value = 0.2f;
        GameTest::TearDown();
    }
    /// The aim pivot in window points, as the layout works it out.
    eng::Vec2 pivot() const {
        // The position is read from the indicator at the time of the call, so the pivot has to be
        // asked for once the layer is running.
        const eng::Vec2 p = game->aimIndicator->position();
        return {static_cast<float>(game->sx * p.x + 10.0 * game->sy - 50.0 * game->sx),
                static_cast<float>(game->sx * p.y + 10.0 * game->sy - 50.0 * game->sx)};
    }
    // Down, move and up come at the same point: the move sets the aim there and the up releases
    // the arrow. No frame runs in between.
    void drag(eng::Vec2 to) {
        touch(kDown, to.x, to.y);
        touch(kMove, to.x, to.y);
        touch(kUp, to.x, to.y);
    }
    GameEngineLayer* game = nullptr;
};

TEST_F(ShootTest, TheAimFollowsTheFingerAroundThePivotWithinEightyDegrees) {
    touch(kDown, 160, 240);  // starts the level
    const eng::Vec2 o = pivot();
    // The order of the cases matters, because the aim carries over from one to the next. The
    // offset (-10, 30) lies at about 108 degrees and is held at 80; the point below the pivot then
    // has to leave that 80 as it was.
    const struct {
        const char* where;
        eng::Vec2 at;
        float angle;
    } cases[] = {
        {"up and right at 45", o + eng::Vec2{50, 50}, 45},
        {"left of the pivot", o + eng::Vec2{-10, 30}, 80},
        {"below and right: unchanged", o + eng::Vec2{50, -30}, 80},
        {"flat right", o + eng::Vec2{60, 0}, 0},
        {"straight up", o + eng::Vec2{0, 60}, 80},
    };
    for (const auto& c : cases) {
        touch(kMove, c.at.x, c.at.y);
        EXPECT_NEAR(game->aimAngle, c.angle, 0.01) << c.where;
        // The rotations run against the aim angle: an aim of 45 turns the indicator to 45 and the
        // hand to 10, an aim of 80 turns them to 10 and -25.
        EXPECT_NEAR(game->aimIndicator->rotation(), 90 - c.angle, 0.01) << c.where;
        EXPECT_NEAR(game->archerHand->rotation(), 90 - c.angle - 35, 0.01) << c.where;
    }
    EXPECT_EQ(count("audio", "file", "arrow adjust.mp3"), 0u) << "no adjust sound before the first shot";
}

TEST_F(ShootTest, TheFirstReleaseNeverShootsThenOneArrowFliesAndTheBowReloadsInTwoSeconds) {
    drag({200, 300});  // the touch that starts the level
    EXPECT_EQ(game->currentArrow, nullptr);
    EXPECT_EQ(game->levelState, GameEngineLayer::kTouchEnded);

    const eng::Vec2 o = pivot();
    drag(o + eng::Vec2{50, 50});
    ASSERT_NE(game->currentArrow, nullptr);
    b2Body* body = game->currentArrow->body();
    ASSERT_NE(body, nullptr);
    // A sensor fixture reports overlaps without pushing anything, and fixtures that share a
    // negative group index never collide with each other.
    EXPECT_TRUE(body->IsBullet());
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().groupIndex, -1);
    // The launch speed is 20.3 along the aim, so at 45 degrees both components are about 14.35.
    // They are read before a frame runs, while gravity has not yet changed them.
    EXPECT_NEAR(body->GetLinearVelocity().x, std::cos(45 / 180.0 * 3.141592) * 20.3, 1e-3);
    EXPECT_NEAR(body->GetLinearVelocity().y, std::sin(45 / 180.0 * 3.141592) * 20.3, 1e-3);
    EXPECT_EQ(game->canShoot, GameEngineLayer::kReloading);
    EXPECT_EQ(game->archerHand->imageName(), "Shoot_Character1_hand1.png");
    EXPECT_EQ(count("audio", "file", "throw.mp3"), 1u);

    // Kept so that the drag during the reload can be shown to leave the very same arrow in place.
    eng::PhysicsSprite* first = game->currentArrow;
    frames(10);
    EXPECT_GT(first->position().y, 452 * game->sy) << "it flies";
    drag(o + eng::Vec2{60, 10});
    EXPECT_EQ(game->currentArrow, first) << "no second arrow while reloading";
    EXPECT_EQ(count("audio", "file", "arrow adjust.mp3"), 0u) << "no aiming either";
    advance(2);
    EXPECT_EQ(game->canShoot, GameEngineLayer::kReady);
    EXPECT_EQ(game->archerHand->imageName(), "Shoot_Character1_hand.png");

    // The down and the move both aim, yet only one adjust sound may result from the pair.
    touch(kDown, o.x + 50, o.y + 20);
    touch(kMove, o.x + 50, o.y + 30);
    EXPECT_EQ(count("audio", "file", "arrow adjust.mp3"), 1u) << "once per aiming after a shot";
    touch(kUp, o.x + 50, o.y + 30);
    // The count covers the whole test, not only this last release.
    EXPECT_EQ(count("audio", "op", "stopEffect"), 2u) << "the release stops it";
}

TEST_F(ShootTest, TheArrowIsDrawnPointFirstAlongItsFlight) {
    drag({200, 300});  // the touch that starts the level
    const eng::Vec2 o = pivot();
    for (const float aim : {10.0f, 45.0f, 80.0f}) {
        SCOPED_TRACE(aim);
        const float a = aim / 180 * 3.14159265f;
        // The offset has length 100 in the direction of the aim, so the angle the layer works out
        // is the aim itself; the three values stay within the 0 to 80 degrees it accepts.
        drag(o + eng::Vec2{std::cos(a), std::sin(a)} * 100);
        ASSERT_NE(game->currentArrow, nullptr);
        // The picture's point (top middle) and tail (bottom middle), where they are drawn.
        const eng::Size size = game->currentArrow->contentSize();
        const eng::AffineTransform drawn = game->currentArrow->nodeToWorldTransform();
        const eng::Vec2 head = drawn.apply(eng::Vec2{size.width / 2, size.height});
        const eng::Vec2 tail = drawn.apply(eng::Vec2{size.width / 2, 0});
        const b2Vec2 v = game->currentArrow->body()->GetLinearVelocity();
        // No frame has run since the release, so both angles belong to the launch. Comparing two
        // drawn points rather than the rotation value also covers the picture's own orientation.
        EXPECT_NEAR(std::atan2(head.y - tail.y, head.x - tail.x), std::atan2(v.y, v.x), 0.01);
        advance(2.1);  // the bow reloads
    }
}

TEST_F(ShootTest, AFruitTheArrowMeetsSticksScoresOnceAndGoesAtTheReload) {
    drag({200, 300});
    // Without the generator the fruit placed below is the only one the arrow can meet from here
    // on.
    game->unschedule(&GameEngineLayer::Generate_Fruit);
    const eng::Vec2 o = pivot();
    drag(o + eng::Vec2{50, 50});
    ASSERT_NE(game->currentArrow, nullptr);
    eng::Ptr<eng::Sprite> fruit = eng::Sprite::create("ShootFruit_1.png");
    // Taking the tag from the layer's counter and advancing it keeps a later fruit from getting
    // the same tag.
    const int tag = game->fruitCounter++;
    game->addChild(fruit, 0, tag);
    // Placed right on the arrow, so that the very next frame finds them meeting.
    fruit->setPosition(game->currentArrow->position());
    frames(1);
    EXPECT_EQ(game->attachedFruit, tag);
    EXPECT_FLOAT_EQ(game->progressFill->scaleX(), 0.2f);
    EXPECT_EQ(fruit->zOrder(), 6);
    // The two still overlap during these frames, so a score given per frame of overlap would show
    // up in the bar.
    frames(5);
    EXPECT_EQ(fruit->position(), game->currentArrow->position()) << "it rides the arrow";
    EXPECT_FLOAT_EQ(game->progressFill->scaleX(), 0.2f) << "once";
    EXPECT_EQ(count("audio", "file", "fruit hit by arrow.mp3"), 1u);
    advance(2);
    EXPECT_EQ(game->currentArrow, nullptr);
    // The test's own Ptr keeps the fruit alive, so it can be asked even if the layer has let go of
    // it.
    EXPECT_FALSE(fruit->isVisible());
    EXPECT_EQ(game->world()->GetBodyCount(), 0) << "the arrow's body went with it";
}

TEST(ContactListenerTest, APairIsRecordedWhileTheFixturesTouchAndErasedWhenTheyPart) {
    // There is no gravity, so only the overlap and the later SetTransform move the bodies.
    b2World world(b2Vec2(0, 0));
    CContactListener listener;
    world.SetContactListener(&listener);
    b2CircleShape circle;
    circle.m_radius = 1;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* one = world.CreateBody(&def);
    one->CreateFixture(&circle, 1);
    // Two circles of radius 1 with centres 1 apart overlap, since 1 is less than the 2 at which
    // they would just touch.
    def.position.Set(1, 0);  // overlapping the first
    b2Body* two = world.CreateBody(&def);
    two->CreateFixture(&circle, 1);
    world.Step(1.0f / 60, 8, 1);
    ASSERT_EQ(listener.contacts.size(), 1u);
    const ContactData pair = listener.contacts[0];
    // Which fixture comes first in the pair is Box2D's choice, so both orders are accepted.
    EXPECT_TRUE((pair == ContactData{one->GetFixtureList(), two->GetFixtureList()}) ||
                (pair == ContactData{two->GetFixtureList(), one->GetFixtureList()}));
    // Moving the body does not itself end the contact; the next Step notices that the fixtures are
    // apart and tells the listener.
    two->SetTransform(b2Vec2(100, 0), 0);
    world.Step(1.0f / 60, 8, 1);
    EXPECT_TRUE(listener.contacts.empty()) << "erased when they part";
}

}  // namespace

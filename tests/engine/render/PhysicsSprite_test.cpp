#include "engine/render/PhysicsSprite.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

class PhysicsSpriteTest : public test::RenderTest {};

TEST_F(PhysicsSpriteTest, TheSpriteFollowsItsBodyAndMovesIt) {
    writeImage("fruit.png", 16, 16, {255, 255, 255, 255});
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    body->CreateFixture(&box, 1.0f);

    Ptr<PhysicsSprite> sprite = PhysicsSprite::create("fruit.png");
    sprite->setBody(body);
    sprite->setPtmRatio(32);
    sprite->setPosition(160, 320);  // moves the body: (5, 10) metres
    sprite->setRotation(90);        // clockwise 90° is -π/2 in Box2D
    EXPECT_FLOAT_EQ(body->GetPosition().x, 5);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 10);
    EXPECT_NEAR(body->GetAngle(), -kPi / 2, 1e-5);

    startScene().addChild(sprite);
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60, 8, 3);
    }
    // One second of free fall: about 5 m, 160 points.
    EXPECT_NEAR(sprite->position().y, 320 - 160, 8);
    EXPECT_NEAR(sprite->rotation(), 90, 1e-3);
    EXPECT_NEAR(sprite->boundingBox().midY(), sprite->position().y, 1e-3);
    frames(1);  // draws where the body is
}

}  // namespace
}  // namespace eng

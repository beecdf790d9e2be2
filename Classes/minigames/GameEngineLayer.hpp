#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "Classes/minigames/MiniGameLevel.hpp"
#include "engine/render/PhysicsSprite.hpp"

/// One touching pair of fixtures, as the contact listener records it.
struct ContactData {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    bool operator==(const ContactData& other) const {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

/// Records the pairs of fixtures that touch: a pair is added when they begin and its first record
/// erased when they end.
class CContactListener : public b2ContactListener {
public:
    ~CContactListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    std::vector<ContactData> contacts;
};

/// Shoot the fruit: an archer on the left aims by dragging and shoots on release; the arrow is a
/// Box2D body on a ballistic path, and a falling fruit it touches sticks to it and scores. One arrow
/// at a time: the bow reloads 2 s after each shot.
class GameEngineLayer : public MiniGameLevel {
public:
    static constexpr int kFruitTag = 10000;
    static constexpr float kPtmRatio = 32;
    enum ShotState { kReady = 1, kReloading = 2 };
    static constexpr int kTouchEnded = 3;  ///< the level state from the first touch's end on

    static eng::Ptr<eng::Scene> scene();
    GameEngineLayer();
    ~GameEngineLayer() override;
    bool init();

    void createWorld();
    void Generate_Fruit(float = 0);
    /// The bow is ready again; an arrow that scored goes, with its fruit.
    void ThrowOn();
    /// Once a frame while playing: the physics step, the arrow's hits, the contacts.
    void update(float dt) override;
    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;

    b2World* world() const { return world_.get(); }
    float aimAngle = 0;
    int canShoot = kReady;
    eng::PhysicsSprite* currentArrow = nullptr;
    int attachedFruit = 0;
    bool adjustSound = true;
    unsigned adjustSoundId = 0;
    int fruitCounter = kFruitTag;
    eng::Sprite* background = nullptr;
    eng::Sprite* archerBody = nullptr;
    eng::Sprite* archerHand = nullptr;
    eng::Sprite* aimIndicator = nullptr;
    std::unique_ptr<CContactListener> listener;

protected:
    eng::Ptr<eng::Scene> sameGame() const override { return scene(); }
    void startLevel() override;

private:
    void aim(eng::Vec2 touch);
    void shoot();
    std::unique_ptr<b2World> world_;
};

#include "Classes/minigames/GameEngineLayer.hpp"

#include <algorithm>
#include <cmath>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

namespace {

LevelRules rules() {
    LevelRules r{"GameEngineLayer",
                 "HelpScreen_ShootFruit.png",
                 100,
                 "hey you running sort of time.mp3",
                 "level failed.mp3",
                 false,
                 true,
                 &Shoot_Level_Timer_Value};
    r.logsGameComplete = false;
    // A fruit falls in every 2 s from the 2 s mark and the bow reloads in 2 s; an arrow scores one
    // fruit at most. So a level's 61 s give 30 fruits and 30 shots, and the last fruit only shows
    // as the clock runs out: 29 hits at best. The step stops at 0.04 (25 hits); 0.03 would need 34.
    r.reachableSuccesses = 29;
    return r;
}

}  // namespace

void CContactListener::BeginContact(b2Contact* contact) {
    contacts.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
}

void CContactListener::EndContact(b2Contact* contact) {
    const ContactData ended{contact->GetFixtureA(), contact->GetFixtureB()};
    if (auto it = std::find(contacts.begin(), contacts.end(), ended); it != contacts.end()) {
        contacts.erase(it);
    }
}

Ptr<Scene> GameEngineLayer::scene() {
    return sceneWith<GameEngineLayer>();
}

GameEngineLayer::GameEngineLayer() = default;

GameEngineLayer::~GameEngineLayer() {
    // The arrows' sprites may outlive the world by a moment (they are the layer's children): they
    // let go of their bodies before the world goes.
    for (const Ptr<Node>& child : children()) {
        if (auto* arrow = dynamic_cast<PhysicsSprite*>(child.get())) {
            arrow->setBody(nullptr);
        }
    }
}

bool GameEngineLayer::init() {
    beginLevel(rules());
    aimAngle = 0;
    adjustSound = true;
    world_ = std::make_unique<b2World>(b2Vec2(0, -10));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    listener = std::make_unique<CContactListener>();
    world_->SetContactListener(listener.get());
    fruitCounter = kFruitTag;
    createWorld();  // with the HUD and its home button at (−250·sx, 400·sy)
    applyVolumes();
    finishLevel();
    return true;
}

void GameEngineLayer::createWorld() {
    addHelpPicture();
    const Vec2 centre{winSize.width / 2, winSize.height / 2};
    background = addOpenSky();  // the sky also keeps the bow's reload timer
    addSprite("ShootFruitBg_1.png", centre, 0);
    archerBody = addSprite("Shoot_Character1_body.png", {128 * sx, 390 * sy}, 5);
    archerHand = addSprite("Shoot_Character1_hand.png", {125 * sx, 410 * sy}, 5);
    archerHand->setAnchorPoint({0.75f, 0.25f});
    // The HUD's panels at the bottom.
    buildHud({winSize.width / 2 + 215 * sx, winSize.height / 2 - 380 * sy},
             {winSize.width / 2 - 125 * sx, winSize.height / 2 - 380 * sy}, {-250 * sx, 400 * sy});
    Ptr<Sprite> indicator = Sprite::create("BT_Arrow_Red.png");
    indicator->setAnchorPoint({0.5f, 0});
    indicator->setPosition(68, 350);
    indicator->setVisible(false);
    indicator->setRotation(90);
    aimIndicator = indicator.get();
    addChild(indicator);
    Create_Level_Complete();
    canShoot = kReady;
    logDebug("%f", static_cast<double>(Shoot_Level_Timer_Value));
}

void GameEngineLayer::startLevel() {
    audio().playEffect("take a correct aim.mp3", false);
    schedule(&MiniGameLevel::Generate_Cloud, 3);
    schedule(&MiniGameLevel::Timer_Update, 1);
    Generate_Cloud();
    schedule(&GameEngineLayer::update, 0);
    schedule(&GameEngineLayer::Generate_Fruit, 2);
    helpPicture->setPosition(45564, 54564);
    helpPicture->setVisible(false);
    levelState = kPlaying;
}

// --- aiming and shooting -------------------------------------------------------------------------

void GameEngineLayer::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (levelState == kHelpShowing) {
        startLevel();
    } else {
        aim(touchPoint);
    }
}

void GameEngineLayer::touchesMoved(const TouchList& touches) {
    if (!touches.empty()) {
        touchPoint = touches.front()->location();
        aim(touchPoint);
    }
}

void GameEngineLayer::aim(Vec2 touch) {
    if (canShoot != kReady) {
        return;
    }
    const Vec2 p = aimIndicator->position();
    // The pivot, in double precision as the layout has it (sx, not sy, multiplies p.y and 50).
    const double x0 = double(sx) * p.x + 10.0 * sy - 50.0 * sx;
    const double y0 = double(sx) * p.y + 10.0 * sy - 50.0 * sx;
    const double dx = touch.x - x0, dy = touch.y - y0;
    if (dx < 0) {
        aimAngle = 80;
    } else if (dy >= 0 && !(dx == 0 && dy == 0)) {
        aimAngle = static_cast<float>(std::min(80.0, std::atan(dy / dx) * 180 / 3.141592));
    }
    if (!adjustSound) {
        adjustSound = true;
        adjustSoundId = audio().playEffect("arrow adjust.mp3", true);
    }
    aimIndicator->setRotation(90 - aimAngle);
    archerHand->setRotation(90 - aimAngle - 35);
}

void GameEngineLayer::touchesEnded(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    logDebug("X==%f ,%f", static_cast<double>(touchPoint.x), static_cast<double>(touchPoint.y));
    if (canShoot == kReady && levelState != kPlaying) {
        shoot();
    }
    levelState = kTouchEnded;
}

void GameEngineLayer::shoot() {
    adjustSound = false;
    audio().stopEffect(adjustSoundId);
    audio().playEffect("throw.mp3", false);
    attachedFruit = 0;
    canShoot = kReloading;
    background->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(2), CallFunc::create([this] { ThrowOn(); }), nullptr}));

    const float outline[8][2] = {{2.8f, -92},   {3.7f, -37.7f}, {5.2f, 48.9f},    {7.6f, 67},
                                 {0.2f, 91.5f}, {-8.8f, 66.2f}, {-10.4f, -89.3f}, {2.5f, -90.6f}};
    b2Vec2 vertices[8];
    for (int i = 0; i < 8; ++i) {
        vertices[i].Set(outline[i][0] * sx / kPtmRatio, outline[i][1] * sy / kPtmRatio);
    }
    b2PolygonShape shape;
    shape.Set(vertices, 8);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = true;
    def.awake = true;
    def.gravityScale = 1;
    b2Body* body = world_->CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.3f;
    fixture.restitution = 0.3f;
    fixture.density = 1;
    fixture.isSensor = true;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = -1;  // arrows never meet each other
    body->CreateFixture(&fixture);
    body->SetGravityScale(1);
    body->SetBullet(true);

    Ptr<PhysicsSprite> arrow = PhysicsSprite::create("Arrow_iphone.png");
    addChild(arrow, 5, 1);
    currentArrow = arrow.get();
    arrow->setPtmRatio(kPtmRatio);
    arrow->setBody(body);
    // The arrow's rotation is the aim indicator's, turned back: aim − 90 degrees, taken as the
    // body's angle (counter-clockwise, as Box2D turns), so the arrow, drawn point up, and its
    // shape both lie along the flight. (The sprite's own rotation turns clockwise: set through it,
    // the same number would mirror the arrow about the vertical, a 45° shot's point at 135°.)
    const float rotation = -aimIndicator->rotation();
    body->SetTransform(body->GetPosition(), rotation / 180 * 3.14159265f);
    arrow->setAnchorPoint({0.4f, 0.5f});
    arrow->setPosition(83 * sx, 452 * sy);
    const double a = aimAngle / 180.0 * 3.141592;
    body->SetLinearVelocity(
        b2Vec2(static_cast<float>(std::cos(a) * 20.3), static_cast<float>(std::sin(a) * 20.3)));
    body->ApplyAngularImpulse(-0.4f, true);
    ZibImage::imageChange(archerHand, "Shoot_Character1_hand1.png");
}

void GameEngineLayer::ThrowOn() {
    canShoot = kReady;
    if (attachedFruit != 0) {
        if (Node* fruit = getChildByTag(attachedFruit)) {
            fruit->setVisible(false);
            fruit->setPosition(34564564, 5645645);
        }
        if (currentArrow) {
            b2Body* body = currentArrow->body();
            currentArrow->setBody(nullptr);
            removeChild(currentArrow, true);
            world_->DestroyBody(body);  // its sprite is gone: so is its body
        }
        currentArrow = nullptr;
        attachedFruit = 0;
    }
    ZibImage::imageChange(archerHand, "Shoot_Character1_hand.png");
}

// --- the world -----------------------------------------------------------------------------------

void GameEngineLayer::update(float dt) {
    world_->Step(dt, 8, 1);
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (auto* sprite = reinterpret_cast<Sprite*>(b->GetUserData().pointer)) {
            sprite->setPosition(b->GetPosition().x * kPtmRatio, b->GetPosition().y * kPtmRatio);
            sprite->setRotation(-(b->GetAngle() * 57.29578f));
        }
    }
    if (currentArrow) {
        const Rect arrowBox = currentArrow->boundingBox();
        if (Sprite* fruit = firstInSeries(kFruitTag, fruitCounter, arrowBox)) {
            const int tag = fruit->tag();
            fruit->stopAllActions();
            reorderChild(fruit, 6);
            fruit->setPosition(currentArrow->position());  // it sticks to the arrow
            if (attachedFruit == 0) {
                audio().playEffect("fruit hit by arrow.mp3", false);
                const char* voices[8] = {"clasic shot.mp3", "clasic shot.mp3", "amazing.mp3",
                                         "awesome.mp3",     "great shot.mp3",  "superb.mp3",
                                         "great shot.mp3",  "clasic shot.mp3"};
                audio().playEffect(voices[randomU32() % 8], false);
                addProgress();  // the step, and the completion when the bar is full
                if (popup->isVisible()) {
                    return;
                }
                attachedFruit = tag;
            }
        }
    }
    // Contacts between sprites tagged 1 and 2 (none happen: arrows are sensors in group −1).
    std::vector<b2Body*> marked;
    for (const ContactData& c : listener->contacts) {
        auto* a = reinterpret_cast<Node*>(c.fixtureA->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Node*>(c.fixtureB->GetBody()->GetUserData().pointer);
        if (!a || !b) {
            continue;
        }
        b2Body* hit = a->tag() == 1 && b->tag() == 2   ? c.fixtureA->GetBody()
                      : a->tag() == 2 && b->tag() == 1 ? c.fixtureB->GetBody()
                                                       : nullptr;
        if (hit && std::find(marked.begin(), marked.end(), hit) == marked.end()) {
            marked.push_back(hit);
        }
    }
    for (b2Body* body : marked) {
        removeChild(reinterpret_cast<Node*>(body->GetUserData().pointer), true);
        body->GetUserData().pointer = 0;
        world_->DestroyBody(body);
    }
}

void GameEngineLayer::Generate_Fruit(float) {
    Ptr<Sprite> fruit = Sprite::create(
        ZibString::fetchstring(ZibString::stringWithFormat("ShootFruit_%u.png", randomU32() % 10 + 1).get()));
    fruit->setPosition(sx * static_cast<float>(randomU32() % 451 + 200), 1100 * sy);
    fruit->setScale(sx, sy);
    addChild(fruit, 0, fruitCounter++);
    fruit->runAction(ZibMoveTo::applyMove(8, fruit->position().x, -200 * sy));
}

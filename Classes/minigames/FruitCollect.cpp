#include "Classes/minigames/FruitCollect.hpp"

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/actions/Follow.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/TextureCache.hpp"

using namespace eng;

namespace {

LevelRules rules() {
    LevelRules r{
        "FruitCollect",
        "HelpScreen_FruitCollect.png",
        50,
        "hurry up time is running.mp3",
        "level failed.mp3",
        true,
        false,
        &Level_Timer_Value,
    };
    // At 8 points a frame the seat climbs about 29,000 points in a level's 61 s: past some 77 of
    // the 100 leaves (one every 375 points on average), 23 in 25 of them with a fruit, so about
    // 70 fruits come within reach. 60 leaves room for unlucky draws and a few misses: the step
    // stops at 0.02 (51 fruits); 0.01 would need 101, more than the leaves could ever carry.
    r.reachableSuccesses = 60;
    return r;
}

}  // namespace

Ptr<Scene> FruitCollect::scene() {
    return sceneWith<FruitCollect>();
}

bool FruitCollect::init() {
    beginLevel(rules());
    TextureCache::instance().removeAllTextures();
    setTouchEnabled(true);
    logDebug("%f", static_cast<double>(Level_Timer_Value));

    // The sky: a column of 50 pictures, every second one mirrored so that neighbours meet.
    float y = winSize.height;
    for (int k = 1; k <= 50; ++k) {
        Ptr<Sprite> part = Sprite::create("BackgroundPart1.png");
        part->setScale(sx, sy);
        part->setPosition(winSize.width / 2, y);
        part->setFlipY(k % 2 == 0);
        addChild(part);
        y += 2 * winSize.height;
    }
    nextLeafHeight = 1024;
    for (int n = 0; n < kLeaves; ++n) {
        createLeaf(randomU32() % 2 != 0);
    }
    Ptr<Sprite> sunny = Sprite::create("Sun.png");
    sunny->setPosition(550 * sx, 750 * sy);
    sunny->setScale((sx + sy) / 2);
    sunny->runAction(ZibRepeatForever::applyRepeatForever(ZibRotateBy::applyRotate(6, 360)));
    sun = sunny.get();
    addChild(sunny, 3);
    Ptr<Sprite> flower = Sprite::create("FlowerSeat.png");
    flower->setPosition(winSize.width / 2, winSize.height / 2);
    flower->setScale(sx, sy);
    seat = flower.get();
    addChild(flower, 3);
    Ptr<ParticleSystem> glitter = ParticleSystem::create("AngleStar.plist");
    glitter->setPosition(456456, 4564564);
    glitter->setScale(sx, sy);
    sparkle = glitter.get();
    addChild(glitter, 2);
    Ptr<Sprite> zone = Sprite::create("Icon.png");
    zone->setPosition(winSize.width / 2, winSize.height / 2);
    zone->setScale(sx, sy);
    zone->setVisible(false);
    catchZone = zone.get();
    addChild(zone, 15);
    const Vec2 s = seat->position();
    buildHud({s.x + 215 * sx, s.y + 380 * sy}, {s.x - 125 * sx, s.y + 380 * sy}, {-250 * sx, 400 * sy});
    const Size size = seat->contentSize();
    const struct {
        const char* file;
        float over;
        Sprite** into;
    } parts[] = {{"Character1.png", 1.2f, &character},
                 {"Character_Basket.png", 1.65f, &basket},
                 {"Character_Hand.png", 1.3f, &hand}};
    for (const auto& p : parts) {
        Ptr<Sprite> part = Sprite::create(p.file);
        part->setPosition(size.width / 2, size.height / p.over);
        *p.into = part.get();
        seat->addChild(part, 3);
    }
    Ptr<SpriteBatchNode> stem = SpriteBatchNode::create("GreenDot.png", 10000);
    dots = stem.get();
    addChild(stem);
    Ptr<SpriteBatchNode> leaves = SpriteBatchNode::create("SubLeaf.png", 10000);
    subLeaves = leaves.get();
    addChild(leaves);

    addHelpPicture();
    Create_Level_Complete();
    applyVolumes();
    finishLevel();
    return true;
}

// --- the leaves ----------------------------------------------------------------------------------

void FruitCollect::Create_Left_Leaf() {
    createLeaf(false);
}

void FruitCollect::Create_Right_Leaf() {
    createLeaf(true);
}

void FruitCollect::createLeaf(bool right) {
    const float side = right ? 1.0f : -1.0f;
    Ptr<Sprite> leaf = Sprite::create("Leaf1.png");
    leaf->setScale(sx, sy);
    const float x = winSize.width / 2 + side * sx * static_cast<float>(randomU32() % 101 + 400);
    leaf->setPosition(x, sy * nextLeafHeight);
    leaf->setFlipX(right);
    addChild(leaf, 5);
    nextLeafHeight += static_cast<float>(randomU32() % 401 + 600);
    const Vec2 l = leaf->position();

    const unsigned kind = randomU32() % 25;
    std::string file;
    int* counter = nullptr;
    bool fruit = false;
    bool flipY = false;
    if (kind == 0) {
        file = "Bomb.png";
        counter = &bombCounter;
    } else if (kind == 1) {
        file = "titmer.png";
        counter = &clockCounter;
    } else {
        const unsigned which = randomU32() % 5;
        file = ZibString::fetchstring(ZibString::stringWithFormat("Fruit%u.png", which + 1).get());
        counter = &fruitCounter;
        fruit = true;
        flipY = which == 2;
    }
    Ptr<Sprite> item = Sprite::create(file);
    item->setScale(sx, sy);
    item->setFlipY(flipY);
    item->setFlipX(flipY && right);
    item->setPosition(l.x - side * 260 * sx, l.y - 215 * sy);
    addChild(item, 4, (*counter)++);
    if (fruit && randomU32() % 3 == 1) {
        Ptr<Sprite> drop = Sprite::create("WaterDrop.png");
        drop->setScale(sx, sy);
        drop->setAnchorPoint({0.5f, 1});
        drop->setPosition(l.x - side * 381 * sx, l.y - 85 * sy);
        addChild(drop, 4, dropCounter++);
    }
}

// --- the level -----------------------------------------------------------------------------------

void FruitCollect::startLevel() {
    audio().playEffect("plant grow.mp3", true);
    audio().playEffect("you need to collect maximum fruit.mp3", false);
    setAccelerometerEnabled(true);
    helpPicture->runAction(ZibFadeOut::applyFadeOut(1));
    schedule(&FruitCollect::updateeee, 0.0001f);
    schedule(&MiniGameLevel::Timer_Update, 1);
    levelState = kPlaying;
}

void FruitCollect::didAccelerate(const Acceleration& reading) {
    if (levelState != kPlaying) {
        return;
    }
    const Vec2 s = seat->position();
    seat->runAction(ZibMoveTo::applyMove(0.4f, static_cast<float>(s.x + 50 * sx * reading.x), s.y));
    addStemDot();
    if (seat->position().x > winSize.width) {
        seat->setPosition(0, seat->position().y);  // round the screen's edge
    } else if (seat->position().x < 0) {
        seat->setPosition(winSize.width, seat->position().y);
    }
}

void FruitCollect::addStemDot() {
    Ptr<Sprite> dot = Sprite::createWithTexture(Ptr<Texture2D>(dots->texture()));
    dot->setPosition(seat->position());
    dot->setScale(sx, sy);
    dots->addChild(dot, 2, kDotTag);
}

void FruitCollect::prune(SpriteBatchNode* batch, int tag) {
    for (const Ptr<Node>& child : batch->children()) {
        if (child->tag() == tag) {
            // The oldest of its kind, where it is on the screen.
            if (child->parent()->convertToWorldSpace(child->position()).y < 0) {
                batch->removeChild(child.get());
            }
            return;
        }
    }
}

void FruitCollect::updateeee(float) {
    const double step = Level_Timer_Value;
    const Vec2 s = seat->position();
    seat->runAction(ZibMoveTo::applyMove(0.1f, s.x, s.y + (step < 0.18 ? 8.0f : 5.0f)));
    // The camera follows the seat up; one follow is enough (it acts every frame), and only its
    // vertical part counts.
    if (!following_) {
        runAction(Follow::create(seat));
        following_ = true;
    }
    setPosition(0, position().y);
    sparkle->setPosition(seat->position());
    addStemDot();
    const unsigned leafy = randomU32() % 30;
    if (leafy == 1 || leafy == 2) {
        Ptr<Sprite> leaf = Sprite::createWithTexture(Ptr<Texture2D>(subLeaves->texture()));
        leaf->setPosition(seat->position());
        leaf->setAnchorPoint(leafy == 1 ? Vec2{0.05f, 0.5f} : Vec2{1, 0.5f});
        leaf->setFlipX(leafy == 2);
        leaf->setScale(sx, sy);
        leaf->setRotation(static_cast<float>(randomU32() / 4294967296.0 * 40));
        leaf->setScale(0);
        subLeaves->addChild(leaf, 2, kSubLeafTag);
        leaf->runAction(ZibSequence::applySequence(
            {ZibDelayTime::applyDelayTime(0.2f), ZibScaleTo::applyScale(0.8f, (sx + sy) / 2), nullptr}));
    }
    prune(dots, kDotTag);
    if (leafy == 1 || leafy == 2) {
        prune(subLeaves, kSubLeafTag);
    }
    const float seatY = seat->position().y;
    sun->setPosition(sun->position().x, seatY + 380 * sy);
    timerPanel->setPosition(timerPanel->position().x, seatY - 380 * sy);
    progressPanel->setPosition(progressPanel->position().x, seatY - 380 * sy);
    homeButton->setPosition(homeButton->position().x, seatY - 180 * sy);
    catchZone->setPosition(seat->position().x, seatY + 15 * sy);

    if (Sprite* fruit = firstInSeries(kFruitTag, fruitCounter, catchZone->boundingBox())) {
        const char* voices[] = {"keep moving.mp3", "you doing lovely.mp3", "amazing.mp3",
                                "awesome.mp3",     "correct move.mp3",     "superb.mp3"};
        audio().playEffect(voices[randomU32() % 6], false);
        audio().playEffect("fruit collect.mp3", false);
        park(fruit);
        addProgress();  // a fruit that completes the level stops it; the other series still count
    }
    if (Sprite* bomb = firstInSeries(kBombTag, bombCounter, catchZone->boundingBox())) {
        audio().playEffect("you have to watch the bomb.mp3", false);
        park(bomb);
        remainingSeconds -= 10;
        showTimeChange("-10", {255, 0, 0}, seat->position());
    }
    if (Sprite* clock = firstInSeries(kClockTag, clockCounter, catchZone->boundingBox())) {
        audio().playEffect("clock take.mp3", false);
        park(clock);
        remainingSeconds += 10;
        showTimeChange("+10", {0, 255, 0}, seat->position());
    }
    if (Sprite* drop = firstInSeries(kDropTag, dropCounter, catchZone->boundingBox())) {
        if (firstDrop == 0) {
            firstDrop = 1;
            audio().stopAllEffects();
            audio().playEffect("the due drops increase your speed.mp3", false);
            audio().playEffect("plant grow.mp3", true);
        }
        audio().playEffect("water drop.mp3", false);
        drop->setVisible(false);
        Ptr<Sprite> splash = Sprite::create("WaterDropBlast.png");
        splash->setPosition(drop->position());
        splash->setScale(sx, sy);
        splash->setScale(0);
        addChild(splash, 5);
        // Then far off any screen, the splash parked there: the point as a float (645 564 544, to
        // the nearest 64), which only has to lie outside the window.
        splash->runAction(
            ZibSequence::applySequence({ZibScaleTo::applyScale(0.6f, (sx + sy) / 2),
                                        ZibMoveTo::applyMove(0, 645564540.0f, 564564), nullptr}));
        drop->setPosition(654654, 456464);  // where the frame parks what is caught
    }
}

void FruitCollect::resetOnStop() {
    following_ = false;
    seat->stopAllActions();
    seat->setPosition(winSize.width / 2, winSize.height / 2);
    setPosition(0, 0);
}

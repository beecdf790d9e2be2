#include "Classes/minigames/BasketFruit.hpp"

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

namespace {

LevelRules rules() {
    LevelRules r{"BasketFruit", "HelpScreen_BasketFruit.png",     100,
                 nullptr,       "ops level failed try again.mp3", true,
                 false,         &Basket_Level_Timer_Value};
    r.volumesInNext = true;
    // An item falls every 1.5 s and takes about 7 s to reach the baskets, so some 37 items of a
    // level's 61 s can be caught; 2 in 5 of them are fruits a basket takes (k = 0, 1, and 6 but
    // for a clock): about 15 a level on average, but the draws spread it widely (one level in
    // five brings 12 or fewer, and a bomb dodged can cost a fruit). The step stops at 0.10
    // (10 catches), which nearly every level's draws allow; 0.08 would need 13.
    r.reachableSuccesses = 12;
    return r;
}

}  // namespace

Ptr<Scene> BasketFruit::scene() {
    return sceneWith<BasketFruit>();
}

bool BasketFruit::init() {
    beginLevel(rules());
    setAccelerometerEnabled(true);  // the character can be steered while the help picture shows
    addHelpPicture();
    const Vec2 centre{winSize.width / 2, winSize.height / 2};
    addOpenSky();
    addSprite("Bg_1.png", centre, 0);
    character = addSprite("Basket_character.png", {winSize.width / 2, 165 * sy}, 5);
    character->setScale(0.8f * sx, 0.8f * sy);
    leftZone = addSprite("Icon-Small.png", {45645644, 45646}, 5);
    rightZone = addSprite("Icon-Small.png", {4564564, 45646}, 5);
    for (Sprite* zone : {leftZone, rightZone}) {
        zone->setScale(sx, 0.5f * sy);
        zone->setVisible(false);
    }
    buildHud({winSize.width / 2 + 215 * sx, winSize.height / 2 + 380 * sy},
             {winSize.width / 2 - 125 * sx, winSize.height / 2 + 380 * sy}, {-250 * sx, 280 * sy});
    Create_Level_Complete();
    finishLevel();  // the volume rule waits for Next
    return true;
}

void BasketFruit::startLevel() {
    audio().playEffect("hey lets catch the fruit.mp3", false);
    helpPicture->setPosition(45564, 54564);
    helpPicture->setVisible(false);
    schedule(&MiniGameLevel::Generate_Cloud, 3);
    schedule(&MiniGameLevel::Timer_Update, 1);
    schedule(&BasketFruit::InterSect_Update, 0.0001f);
    schedule(&BasketFruit::Generate_Fruit, 1.5f);
    Generate_Cloud();
    Generate_Fruit();
    levelState = kPlaying;
}

void BasketFruit::didAccelerate(const Acceleration& reading) {
    const Vec2 c = character->position();
    character->runAction(ZibMoveTo::applyMove(0.4f, static_cast<float>(c.x + 50 * sx * reading.x), c.y));
    if (character->position().x > winSize.width) {
        character->setPosition(0, character->position().y);  // round the screen's edge
    } else if (character->position().x < 0) {
        character->setPosition(winSize.width, character->position().y);
    }
}

void BasketFruit::Generate_Fruit(float) {
    const unsigned k = randomU32() % 7;
    const char* file = nullptr;
    int* counter = nullptr;
    switch (k) {
        case 0:
            file = "Basket_Fruit2.png";
            counter = &leftCounter;
            break;
        case 1:
            file = "Basket_Fruit1.png";
            counter = &rightCounter;
            break;
        case 2:
            file = "Basket_Fruit3.png";
            break;
        case 3:
            file = "Basket_Fruit4.png";
            break;
        case 4:
            file = "Basket_Fruit5.png";
            break;
        case 5:
            file = "Basket_Bomb.png";
            counter = &bombCounter;
            break;
        default:
            if (randomU32() % 5 == 3) {
                file = "Basket_titmer.png";
                counter = &clockCounter;
            } else {
                file = "Basket_Fruit2.png";
                counter = &leftCounter;
            }
            break;
    }
    Ptr<Sprite> item = Sprite::create(file);
    item->setPosition(sx * static_cast<float>(randomU32() % 501 + 150), 1200 * sy);
    if (k == 5) {
        item->setScale((sx + sy) / 2);
    } else {
        item->setScale(sx, sy);
    }
    addChild(item, 6, counter ? (*counter)++ : Node::kNoTag);  // decorations have no tag
    item->runAction(ZibMoveTo::applyMove(10, item->position().x, -200 * sy));
    item->runAction(ZibRepeatForever::applyRepeatForever(ZibRotateBy::applyRotate(4, 360)));
}

Sprite* BasketFruit::caughtByEither(int base, int counter, const Sprite** zone) const {
    const auto inZone = [&](const Sprite& item, const Sprite* z) {
        return item.boundingBox().intersects(z->boundingBox());
    };
    Sprite* item = firstInSeries(
        base, counter, [&](const Sprite& s) { return inZone(s, leftZone) || inZone(s, rightZone); });
    if (item) {
        *zone = inZone(*item, leftZone) ? leftZone : rightZone;
    }
    return item;
}

void BasketFruit::catchFruit(Sprite* fruit, const char* const voices[6]) {
    audio().playEffect(voices[randomU32() % 6], false);
    audio().playEffect("basket catch.mp3", false);
    park(fruit);
    addProgress();
}

void BasketFruit::InterSect_Update(float) {
    const Vec2 c = character->position();
    leftZone->setPosition(c.x - 60 * sx, c.y + 40 * sy);
    rightZone->setPosition(c.x + 50 * sx, c.y + 40 * sy);
    static const char* const kLeftVoices[6] = {"keep moving.mp3", "move faster.mp3",  "amazing.mp3",
                                               "awesome.mp3",     "correct move.mp3", "superb.mp3"};
    static const char* const kRightVoices[6] = {"thats better.mp3", "be careful.mp3",   "amazing.mp3",
                                                "awesome.mp3",      "correct move.mp3", "superb.mp3"};
    if (Sprite* fruit = firstInSeries(kLeftFruitTag, leftCounter, leftZone->boundingBox())) {
        catchFruit(fruit, kLeftVoices);
    }
    if (popup->isVisible()) {
        return;  // that catch completed the level
    }
    if (Sprite* fruit = firstInSeries(kRightFruitTag, rightCounter, rightZone->boundingBox())) {
        catchFruit(fruit, kRightVoices);
    }
    if (popup->isVisible()) {
        return;
    }
    const Sprite* zone = nullptr;
    if (Sprite* bomb = caughtByEither(kBombTag, bombCounter, &zone)) {
        audio().playEffect("you lose the point.mp3", false);
        park(bomb);
        remainingSeconds -= 10;
        showTimeChange("-10", {255, 0, 0}, zone->position());
    }
    if (Sprite* clock = caughtByEither(kClockTag, clockCounter, &zone)) {
        audio().playEffect("clock take.mp3", false);
        park(clock);
        remainingSeconds += 10;
        showTimeChange("+10", {0, 255, 0}, zone->position());
    }
}

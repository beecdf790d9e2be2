#include "Classes/minigames/FlappyFruit.hpp"

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/actions/Follow.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/storage/SettingsStore.hpp"

using namespace eng;

namespace {

const LevelRules kRules{"FlappyFruit", "HelpScreen_FlappyFruit.png", 10, nullptr, nullptr, false, false,
                        nullptr};

std::string number(int value) {
    return ZibString::fetchstring(ZibString::stringWithFormat("%d", value).get());
}

}  // namespace

Ptr<Scene> FlappyFruit::scene() {
    return sceneWith<FlappyFruit>();
}

bool FlappyFruit::init() {
    beginLevel(kRules);
    Ptr<Sprite> target = Sprite::create("Icon.png");
    target->setPosition(winSize.width / 2, winSize.height / 2);
    target->setScale(sx, sy);
    target->setVisible(false);
    scrollTarget = target.get();
    addChild(target, 5);
    Ptr<Sprite> flyer = Sprite::create("Character_2.png");
    flyer->setPosition(scrollTarget->position().x - 200 * sx, winSize.height / 2);
    flyer->setScale(0.8f * sx, 0.8f * sy);
    character = flyer.get();
    addChild(flyer, 5);
    Ptr<Sprite> box = Sprite::create("Intersection.png");
    box->setPosition(character->position());
    box->setScale(0.8f * sx, 0.8f * sy);
    box->setVisible(false);
    hitBox = box.get();
    addChild(box, 5);
    addHelpPicture();
    for (auto [file, into] :
         {std::pair{"Background_Flying.png", &backgrounds}, std::pair{"Grass.png", &grass},
          std::pair{"Cloud.png", &clouds}, std::pair{"wood.png", &obstacles}}) {
        Ptr<SpriteBatchNode> batch = SpriteBatchNode::create(file, 200);
        *into = batch.get();
        addChild(batch);
    }
    Ptr<Sprite> panel = Sprite::create("ScorePanel.png");
    panel->setPosition(winSize.width / 2, 110 * sy);
    panel->setScale(sx, sy);
    scorePanel = panel.get();
    addChild(panel, 5);
    const Size size = panel->contentSize();
    auto label = [&](const std::string& text, float over) {
        Ptr<Label> l = Label::create(text, "Verdana", 45);
        l->setPosition(size.width / over, size.height / 1.65f);
        panel->addChild(l);
        return l.get();
    };
    label("Best :: ", 6.5f);
    bestLabel = label(number(SettingsStore::shared().getInt("HighScore", 0)), 2.9f);
    scoreLabel = label("0 ", 1.1f);
    score = 0;
    setupScroller();
    Create_Wall();
    addHomeButton({-250 * sx, 400 * sy});
    applyVolumes();
    finishLevel();
    return true;
}

void FlappyFruit::strip(SpriteBatchNode* batch, float y) {
    float x = winSize.width / 2;
    for (int n = 0; n < 50; ++n) {
        Ptr<Sprite> s = Sprite::createWithTexture(Ptr<Texture2D>(batch->texture()));
        s->setScale(sx, sy);
        s->setPosition(x, y);
        batch->addChild(s);
        x += sx * (s->contentSize().width - 2);  // neighbours overlap by 2 canvas units
    }
}

void FlappyFruit::setupScroller() {
    strip(grass, 75 * sy);
    strip(backgrounds, winSize.height / 2);
    strip(clouds, winSize.height / 2);
    Ptr<ParticleSystem> glitter = ParticleSystem::create("all_puzzles_fullscreen.plist");
    glitter->setPosition(winSize.width / 2, winSize.height / 2);
    glitter->setScale(sx, sy);
    sparkle = glitter.get();
    addChild(glitter);
}

void FlappyFruit::Create_Wall() {
    float x = 768;
    const float a = (sx + sy) / 2;
    for (int k = 1; k <= kObstacles; ++k) {
        const bool lower = k % 2 == 1;
        Ptr<Sprite> wood = Sprite::createWithTexture(Ptr<Texture2D>(obstacles->texture()));
        const float y = lower ? sy * (static_cast<float>(randomU32() % 351) - 100)
                              : sy * static_cast<float>(randomU32() % 301 + 1000);
        wood->setPosition(sx * x, y);
        wood->setScale(sx, sy);
        wood->setFlipY(lower);
        obstacles->addChild(wood, 0, obstacleCounter++);
        x += static_cast<float>(randomU32() % 51 + 450);

        Ptr<Sprite> fruit = Sprite::create(
            ZibString::fetchstring(ZibString::stringWithFormat("Fruit_%u.png", randomU32() % 11 + 1).get()));
        const bool before = randomU32() % 2 == 1;
        const float off = sx * static_cast<float>(randomU32() % 201 + 150);
        const float fy = lower ? sy * static_cast<float>(randomU32() % 301 + 150)
                               : sy * static_cast<float>(randomU32() % 326 + 575);
        fruit->setPosition(wood->position().x + (before ? -off : off), fy);
        fruit->setScale(sx, sy);
        addChild(fruit, 3, fruitCounter++);
        fruit->runAction(ZibRepeatForever::applyRepeatForever(
            ZibSequence::applySequence({ZibScaleTo::applyScale(0.1f, a, 0.9f * a),
                                        ZibScaleTo::applyScale(0.1f, 0.9f * a, a), nullptr})));
    }
}

void FlappyFruit::startLevel() {
    helpPicture->setPosition(45564, 54564);
    helpPicture->setVisible(false);
    schedule(&FlappyFruit::update, 0);
    schedule(&FlappyFruit::Create_Bee, 8);
    levelState = kPlaying;
}

void FlappyFruit::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    MiniGameLevel::touchesBegan(touches);  // the touch point; a tap on the help screen starts
    audio().playEffect("tap jump.mp3", false);
    character->stopAllActions();
    const Vec2 c = character->position();
    if (c.y > 900 * winSize.height / 1024) {
        character->runAction(ZibMoveTo::applyMove(1.3f, c.x, 0));  // only the fall
    } else {
        character->runAction(
            ZibSequence::applySequence({ZibMoveTo::applyMove(0.2f, c.x, c.y + 130 * winSize.height / 1024),
                                        ZibMoveTo::applyMove(1.3f, c.x, 0), nullptr}));
    }
}

void FlappyFruit::Create_Bee(float) {
    audio().playEffect("bee.mp3", false);
    Ptr<Sprite> bee = Sprite::create("bee1.png");
    const float x = character->position().x;
    bee->setPosition(x + winSize.width * 1000 / 1024, sy * static_cast<float>(randomU32() % 851 + 100));
    bee->setScale(0.8f * sx, 0.8f * sy);
    addChild(bee, 10, beeCounter++);
    Ptr<ZibArray> frames = ZibArray::create();
    ZibArray::setObject(frames.get(), ZibString::stringWithFormat("bee1.png"));
    ZibArray::setObject(frames.get(), ZibString::stringWithFormat("bee2.png"));
    bee->runAction(ZibRepeatForever::applyRepeatForever(ZibFrameAnimation::applyFrame(0.2f, frames.get())));
    bee->runAction(ZibMoveTo::applyMove(4, x - 500 * sx, sy * static_cast<float>(randomU32() % 851 + 100)));
}

void FlappyFruit::update(float) {
    const Vec2 t = scrollTarget->position();
    scrollTarget->runAction(ZibMoveTo::applyMove(0.3f, t.x + 6 * sx, winSize.height / 2));
    character->setPosition(scrollTarget->position().x - 200 * sx, character->position().y);
    hitBox->setPosition(character->position());
    sparkle->setPosition(scrollTarget->position());
    scorePanel->setPosition(scrollTarget->position().x, scorePanel->position().y);
    homeButton->setPosition(character->position().x - 450 * winSize.width / 768, homeButton->position().y);
    // The camera follows the scroll target; one follow is enough, and only its horizontal part counts.
    if (!following_) {
        runAction(Follow::create(scrollTarget));
        following_ = true;
    }
    setPosition(position().x, 0);

    const Rect box = hitBox->boundingBox();
    for (int tag = kObstacleTag; tag < obstacleCounter; ++tag) {
        Node* wood = obstacles->getChildByTag(tag);
        if (wood && wood->boundingBox().intersects(box)) {
            endRun();
            break;
        }
    }
    for (int tag = kBeeTag; tag < beeCounter; ++tag) {
        Node* bee = getChildByTag(tag);
        if (bee && bee->boundingBox().intersects(box)) {
            bee->stopAllActions();
            endRun();
            break;
        }
    }
    if (character->position().y == 0) {
        endRun();  // the end of the fall: the ground
    }
    // A fruit still counts in the frame the run ends.
    for (int tag = kFruitTag; tag < fruitCounter; ++tag) {
        auto* fruit = dynamic_cast<Sprite*>(getChildByTag(tag));
        if (!fruit || !fruit->isVisible() || !fruit->boundingBox().intersects(box)) {
            continue;
        }
        fruit->setVisible(false);
        const char* voices[] = {"be careful.mp3",
                                "good work.mp3",
                                "you collect lots of fruit.mp3",
                                "awesome.mp3",
                                "correct move.mp3",
                                "superb.mp3",
                                "keep moving.mp3",
                                "look there is a obstacle.mp3",
                                "amazing.mp3",
                                "you doing a great job.mp3"};
        audio().playEffect(voices[randomU32() % 10], false);
        audio().playEffect("point.mp3", false);
        Ptr<Sprite> splash = Sprite::create("WaterDropBlast.png");
        splash->setPosition(fruit->position());
        splash->setScale(sx, sy);
        addChild(splash, 3);
        splash->setScale(0);
        splash->runAction(ZibScaleTo::applyScale(0.4f, (sx + sy) / 2));
        splash->runAction(ZibFadeOut::applyFadeOut(2));
        Ptr<ParticleSystem> burst = ParticleSystem::create("starsSuccess.plist");
        burst->setPosition(fruit->position());
        burst->setScale(sx, sy);
        addChild(burst, 10);
        ++score;
        scoreLabel->setString(number(score));
        SettingsStore& store = SettingsStore::shared();
        if (score > store.getInt("HighScore", 0)) {
            store.setInt("HighScore", score);
            store.flush();  // at once: a best score must survive whatever comes
            bestLabel->setString(number(store.getInt("HighScore", 0)));
        }
        break;
    }
}

void FlappyFruit::endRun() {
    if (ended_) {
        return;  // an obstacle, a bee and the ground in one frame end one run
    }
    ended_ = true;
    audio().playEffect("fall.mp3", false);
    unschedule(&FlappyFruit::update);
    ZibNavigation::presentView(scene(), Fade, 1);
}

/*
 * Carries a timed minigame level from its help picture to the result popup and on to the next
 * scene; the games derive from it and supply startLevel, sameGame and resetOnStop. A game's set-up
 * calls beginLevel first, because the helpers that place sprites use the rules and the scales sx
 * and sy it stores. During play the progress bar's scale is the score and remainingSeconds the
 * clock: a full bar or a spent clock ends in stopLevel, which halts the layer and shows the popup.
 * The popup's buttons leave through leaveFor, and the difficulty carries over because the rules
 * only point to the progress step.
 */
#include "Classes/minigames/MiniGameLevel.hpp"

#include <cstdio>

#include "Classes/bridge/GoogleAnalytics.hpp"
#include "Classes/bridge/demoClass.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/SoundSwitch.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

// Hours are dropped, so 75 gives "01 : 15" and 3600 gives "00 : 00". Timer_Update returns before a
// negative count could reach this.
std::string MiniGameLevel::Format_Time(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", (seconds % 3600) / 60, seconds % 60);
    return text;
}

// The level gets harder as the step shrinks: 0.10 goes to 0.08, then 0.07. The comparison is made
// in double, where the float 0.08 lies just under 0.08 and so takes the smaller cut.
float MiniGameLevel::nextStep(float step) {
    const double g = step;
    return static_cast<float>(g <= 0.08 ? g - 0.01 : g - 0.02);
}

// Counts by repeated float addition, as addProgress fills the bar, so rounding affects both alike;
// a division could differ by one. A step of 0.25 gives 4.
int MiniGameLevel::successesToFill(float step, int limit) {
    int n = 0;
    // The bound on n ends the loop for a zero or negative step, which would never reach 1. The
    // result is then limit + 1, meaning "more than the limit" and not an exact count.
    for (float fill = 0; fill < 1 && n <= limit; fill += step) {
        ++n;
    }
    return n;
}

float MiniGameLevel::harderStep(float step, int reachable) {
    // The table of steps runs on to 0.01 (101 successes) and then to nothing and below, where no
    // level can be filled; each game stops at the last step its level can still be won with.
    const float harder = nextStep(step);
    // With 29 reachable, 0.05 moves on to 0.04, but 0.04 stays: 0.03 would need 34 successes, and
    // the count gives up at 30.
    return successesToFill(harder, reachable) <= reachable ? harder : step;
}

// Positions and sizes are laid out for a 768 by 1024 window, and sx and sy stretch them to the
// real one. The rules are copied, but progressStep inside them remains a pointer to a value that
// outlives the level.
void MiniGameLevel::beginLevel(const LevelRules& rules) {
    rules_ = rules;
    Ptr<GoogleAnalytics> analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics(rules.screenName);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    winSize = Director::instance().winSize();
    sx = winSize.width / 768;
    sy = winSize.height / 1024;
    levelState = kHelpShowing;
    remainingSeconds = kLevelSeconds;
}

// Uses rules_, winSize and the scales, so beginLevel must have run.
void MiniGameLevel::addHelpPicture() {
    Ptr<Sprite> help = Sprite::create(rules_.helpPicture);
    help->setPosition(winSize.width / 2, winSize.height / 2);
    help->setScale(sx, sy);
    helpPicture = help.get();
    addChild(help, rules_.helpZ);
}

void MiniGameLevel::buildHud(Vec2 timerAt, Vec2 progressAt, Vec2 home) {
    Ptr<Sprite> timer = Sprite::create("Progress_TIMER.png");
    timer->setScale(sx, sy);
    timer->setPosition(timerAt);
    timerPanel = timer.get();
    addChild(timer, 20);
    Ptr<Label> label = Label::create("00:00", "GROBOLD", 40);
    label->setColor({255, 255, 0});
    // The label is a child of the panel, so it is placed in the panel's own unscaled size and
    // takes on the panel's scale.
    const Size panel = timer->contentSize();
    label->setPosition(panel.width / 1.55f, panel.height / 1.75f);
    timerLabel = label.get();
    timer->addChild(label, 10, 0);
    label->setString(Format_Time(kLevelSeconds));

    Ptr<Sprite> progress = Sprite::create("PROGRESSBAR_PANEL.png");
    progress->setScale(sx, sy);
    progress->setPosition(progressAt);
    progressPanel = progress.get();
    addChild(progress, 20);
    const Size bar = progress->contentSize();
    Ptr<Sprite> icon = Sprite::create("Progress_BASKET.png");
    icon->setPosition(bar.width / 10, bar.height / 1.85f);
    progress->addChild(icon, 3);
    Ptr<Sprite> fill = Sprite::create("PROGRESSBAR.png");
    fill->setPosition(bar.width / 5.5f, bar.height / 1.78f);
    // Anchored at its left edge, so a growing x scale extends the bar to the right. That scale,
    // from 0 to 1, is the only record of progress.
    fill->setAnchorPoint({0, 0.5f});
    fill->setScaleX(0);
    progressFill = fill.get();
    progress->addChild(fill, 3);

    addHomeButton(home);
}

void MiniGameLevel::addHomeButton(Vec2 at) {
    Ptr<MenuItemImage> item =
        MenuItemImage::create("setting_home.png", "setting_home.png", this, &MiniGameLevel::home);
    // The same mean scale that leaveFor returns a pressed button to; a different value here would
    // make the button change size after a press.
    item->setScale((sx + sy) / 2);
    item->setTag(1001);
    item->setPosition(at);
    homeButton = item.get();
    addChild(Menu::create({item}), 1000);  // the menu sits at the window's centre
}

// Each item sits at the origin of a menu of its own, so a button is moved later through its
// parent, as Open_Level_Failed does. The popup must already exist. The returned pointer is not an
// owning one: the item lives as long as its menu.
MenuItemImage* MiniGameLevel::addPopupItem(const char* file, Vec2 at,
                                           void (MiniGameLevel::*callback)(MenuItem*), float scaleX,
                                           float scaleY) {
    Ptr<MenuItemImage> item = MenuItemImage::create(file, file);
    if (callback) {
        item->setTarget(this, callback);
    }
    item->setScale(scaleX, scaleY);
    Ptr<Menu> menu = Menu::create({item});
    menu->setPosition(at);
    item->setPosition(0, 0);
    popup->addChild(menu, 25);
    return item.get();
}

// Builds the popup in advance and hidden; stopLevel shows it. Its z of 25 puts it over the HUD
// panels at 20.
void MiniGameLevel::Create_Level_Complete() {
    Ptr<Layer> layer = Layer::create();
    popup = layer.get();
    addChild(layer, 25);
    const Vec2 centre{winSize.width / 2, winSize.height / 2};
    const float k = (sx + sy) / 2;
    addPopupItem("LevelCompleted_DARKBG.png", centre, nullptr, 1, 1);  // takes the touches on the backdrop
    addPopupItem("LevelCompleted_BG.png", centre, nullptr, sx, sy);
    popupHome = addPopupItem("LevelCompleted_home.png", {185 * sx, 340 * sy}, &MiniGameLevel::Home, k, k);
    popupReplay =
        addPopupItem("LevelCompleted_REPLAY.png", {375 * sx, 340 * sy}, &MiniGameLevel::Replay, k, k);
    popupNext = addPopupItem("LevelCompleted_NEXT.png", {560 * sx, 340 * sy}, &MiniGameLevel::Next, k, k);
    // Index 0 is the middle star, 1 the left and 2 the right; Open_Level_Complete relies on this
    // order.
    const Vec2 places[3] = {{winSize.width / 2, 570 * sy}, {227 * sx, 516 * sy}, {535 * sx, 516 * sy}};
    for (int i = 0; i < 3; ++i) {
        Ptr<Sprite> star = Sprite::create("LevelCompleted_STAR.png");
        star->setScale(sx, sy);
        star->setPosition(places[i]);
        stars[i] = star.get();
        popup->addChild(star, 25);
    }
    Ptr<Label> label = Label::create("Level completed", "GROBOLD", 50);
    label->setScale(sx, sy);
    label->setColor({255, 0, 0});
    label->setPosition(winSize.width / 2, 735 * sy);
    popupLabel = label.get();
    popup->addChild(label, 25);
    popup->setVisible(false);  // a hidden popup's menus take no touches
    popup->setTouchEnabled(false);
}

void MiniGameLevel::applyVolumes() {
    applySoundVolumes(SoundPlace::MiniGame);
}

// Registers this layer for a callback that casts the node back to MiniGameLevel, so the
// registration must not outlast the layer. onExit removes it.
void MiniGameLevel::finishLevel() {
    demoClass::ZibPromotion_ShowHomeScreenPopup(false);
    demoClass::ZibPromotion_HideMoreButton();
    demoClass::RegisterChangeLabelSelector(this, [](Node* node, const Value& data) {
        static_cast<MiniGameLevel*>(node)->ChangeLabelSelector(node, data);
    });
}

// --- the level's course --------------------------------------------------------------------------

void MiniGameLevel::Timer_Update(float) {
    // The count drops before it is tested, so 0 is still shown and played for a second, and the
    // level fails on the tick that reaches -1. From 60 that is the 61st tick.
    --remainingSeconds;
    if (rules_.hurryUpVoice && remainingSeconds == 10) {
        audio().playEffect(rules_.hurryUpVoice, false);
    }
    if (remainingSeconds < 0) {
        unschedule(&MiniGameLevel::Timer_Update);
        Open_Level_Failed();
        return;
    }
    timerLabel->setString(Format_Time(remainingSeconds));
}

// Adds one success. When the bar fills, the level is stopped before this returns, so a caller with
// more work in the same frame should check whether the popup is visible, as
// GameEngineLayer::update does.
void MiniGameLevel::addProgress() {
    progressFill->setScaleX(progressFill->scaleX() + *rules_.progressStep);
    if (progressFill->scaleX() >= 1) {
        // Steps need not add up to exactly 1, so the overshoot is cut off to keep the fill inside
        // its panel.
        progressFill->setScaleX(1);
        if (rules_.logsGameComplete) {
            logDebug("Game Complete");
        }
        Open_Level_Complete();
    }
}

// The shared end of a won or lost level. The callers add what differs afterwards, since this stops
// the layer's actions and hides the stars.
void MiniGameLevel::stopLevel(bool completed) {
    if (completed && rules_.adOnCompletion) {
        demoClass::ShowFullScreenAd();
    }
    // The home button's menu has a z of 1000, above the popup, so it would show through if left
    // visible.
    homeButton->setEnabled(false);
    homeButton->setVisible(false);
    // Must come before the two sounds below, or it would cut them off as well.
    audio().stopAllEffects();
    audio().playEffect(completed ? "level complited.mp3" : rules_.failureVoice, false);
    audio().playEffect("level menu pop up.mp3", false);
    stopAllActions();
    setAccelerometerEnabled(false);
    // Ends the clock and the frame updates, so neither can finish the level a second time behind
    // the popup.
    unscheduleAllSelectors();
    popup->setPosition(0, 0);
    popup->setVisible(true);
    popup->setTouchEnabled(true);
    // Lets the game clear its own state once nothing scheduled is running.
    resetOnStop();
    for (Sprite* star : stars) {
        star->setVisible(false);
    }
}

void MiniGameLevel::Open_Level_Complete() {
    stopLevel(true);
    // More than the minute left (clocks add 10 s each) is the best finish of all, and earns the
    // three stars of a quick one; a count run down to 0 or below earns none.
    const int t = remainingSeconds;
    // For example, 41 seconds left earn three stars, 40 earn two, 20 earn one and 0 none.
    const int shown = t >= 41 ? 3 : t >= 21 ? 2 : t >= 1 ? 1 : 0;
    const struct {
        int star;
        float delay;
    } order[3] = {{1, 0.3f}, {0, 0.6f}, {2, 0.9f}};  // left, middle, right
    // Each star runs its own sequence from the same moment, so the delays are not summed. With 25
    // seconds left, the left star appears at 0.3 s and the middle one at 0.6 s, each with its
    // sound.
    for (int n = 0; n < shown; ++n) {
        stars[order[n].star]->runAction(
            ZibSequence::applySequence({ZibDelayTime::applyDelayTime(order[n].delay), ZibShow::create(),
                                        CallFunc::create([this] { StarSound(); }), nullptr}));
    }
    if (shown > 0) {
        Ptr<ParticleSystem> burst = ParticleSystem::create("Fireworks.plist");
        burst->setPosition(stars[0]->position());
        burst->setScale(sx, sy);
        fireworks = burst.get();
        // Drawn at 30, in front of the popup at 25.
        addChild(burst, 30);
    }
}

// Reuses the completion popup. The stars stay hidden from stopLevel, and home and replay spread
// out to fill the gap left by the next button.
void MiniGameLevel::Open_Level_Failed() {
    stopLevel(false);
    popupLabel->setString("Level Failed");
    popupHome->parent()->setPosition(255 * sx, 340 * sy);
    popupReplay->parent()->setPosition(505 * sx, 340 * sy);
    popupNext->parent()->setPosition(89686, 5656456);  // out of reach
}

// The first touch only starts the level. startLevel has to move levelState on from kHelpShowing,
// or each later touch would start it again.
void MiniGameLevel::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->locationIn(*this);
    if (levelState == kHelpShowing) {
        startLevel();
    }
}

void MiniGameLevel::touchesMoved(const TouchList& touches) {
    if (!touches.empty()) {
        touchPoint = touches.front()->locationIn(*this);
    }
}

void MiniGameLevel::touchesEnded(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->locationIn(*this);
    logDebug("X==%f ,%f", static_cast<double>(touchPoint.x), static_cast<double>(touchPoint.y));
}

// Shows a brief message that grows to 2.5 times the mean scale in 0.3 s. The label is moved away,
// not removed, so it remains a child of the layer.
void MiniGameLevel::showTimeChange(const char* text, Color3B colour, Vec2 at) {
    Ptr<Label> label = Label::create(text, "Arial", 50);
    label->setColor(colour);
    label->setPosition(at);
    label->setScale(sx);
    label->setScaleY(sy);
    addChild(label, 50);
    // Grown, then parked far off any screen: the point as floats (to the nearest 64), which only
    // have to lie outside the window.
    label->runAction(
        ZibSequence::applySequence({ZibScaleTo::applyScale(0.3f, (sx + sy) / 2 * 2.5f),
                                    ZibMoveTo::applyMove(0, 564564540.0f, 654564540.0f), nullptr}));
}

// Finds an item by overlap of bounding boxes; box must be in the same coordinates as the items'
// own boxes.
Sprite* MiniGameLevel::firstInSeries(int base, int counter, const Rect& box) const {
    return firstInSeries(base, counter,
                         [&](const Sprite& item) { return item.boundingBox().intersects(box); });
}

// Takes an item out of play without removing it: the far position keeps its box from meeting
// anything in the window, and its tag and pointers to it stay valid.
void MiniGameLevel::park(Sprite* item) {
    item->setVisible(false);
    item->setPosition(654654, 456464);
}

// The returned pointer does not own the sprite; the layer's child list keeps it alive.
Sprite* MiniGameLevel::addSprite(const char* file, Vec2 at, int z) {
    Ptr<Sprite> s = Sprite::create(file);
    s->setPosition(at);
    s->setScale(sx, sy);
    addChild(s, z);
    return s.get();
}

// Sets clouds as well as the scenery, so it must run before the first Generate_Cloud.
Sprite* MiniGameLevel::addOpenSky() {
    const Vec2 centre{winSize.width / 2, winSize.height / 2};
    Ptr<Sprite> sky = Sprite::create("Bg_2.png");
    sky->setPosition(centre);
    sky->setScale(sx, sy);
    addChild(sky);
    Ptr<Sprite> sun = Sprite::create("Sun.png");
    sun->setPosition(600 * sx, 825 * sy);
    sun->setScale((sx + sy) / 2);
    sun->runAction(ZibRepeatForever::applyRepeatForever(ZibRotateBy::applyRotate(6, 360)));
    addChild(sun);
    Ptr<SpriteBatchNode> batch = SpriteBatchNode::create("Cloud.png", 50);
    clouds = batch.get();
    addChild(batch);
    Ptr<ParticleSystem> sparkles = ParticleSystem::create("all_puzzles_fullscreen.plist");
    sparkles->setPosition(centre);
    sparkles->setScale(sx, sy);
    addChild(sparkles);
    return sky.get();
}

// A cloud starts right of the window at a design height of 700 to 1000 and crosses to the left in
// 15 s. It shares the batch's texture, which a batch needs of its children. At one cloud every 3
// s, about five are moving at once.
void MiniGameLevel::Generate_Cloud(float) {
    Ptr<Sprite> cloud = Sprite::createWithTexture(Ptr<Texture2D>(clouds->texture()));
    const float y = sy * static_cast<float>(randomU32() % 301 + 700);
    cloud->setPosition(1300 * sx, y);
    cloud->setScale(sx, sy);
    clouds->addChild(cloud);
    cloud->runAction(ZibMoveTo::applyMove(15, -600 * sx, y));
}

void MiniGameLevel::StarSound() {
    audio().playEffect("star rating.mp3", false);
}

// --- the buttons ---------------------------------------------------------------------------------

void MiniGameLevel::leaveFor(MenuItem* pressed, const Ptr<Scene>& next) {
    // The next scene is already built by now, being an argument, so both levels exist together
    // during the change.
    const Size win = Director::instance().winSize();
    const float k = (win.width / 768 + win.height / 1024) / 2;
    pressed->runAction(ZibSequence::applySequence(
        {TintTo::create(0.1, 100, 100, 100), TintTo::create(0.2, 255, 255, 255), nullptr}));
    // Runs alongside the tint, not after it: the button shrinks to 80% and is back at full size
    // after 0.3 s, well within the 2 s fade.
    pressed->runAction(ZibSequence::applySequence(
        {ZibScaleTo::applyScale(0.1f, k * 0.8f), ZibScaleTo::applyScale(0.2f, k), nullptr}));
    audio().playEffect("Button.m4a", false);
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    ZibNavigation::presentView(next, Fade, 2.0f);
}

void MiniGameLevel::home(MenuItem* item) {
    audio().stopAllEffects();
    leaveFor(item, SceneRoute::sceneNamed("HelloWorld"));
}

void MiniGameLevel::Home(MenuItem* item) {
    home(item);  // the popup's home does what the in-game one does
}

void MiniGameLevel::Replay(MenuItem* item) {
    if (rules_.replayStopsEffects) {
        audio().stopAllEffects();
    }
    leaveFor(item, sameGame());
}

// The step is changed before sameGame builds the new scene, so that level starts with the harder
// value. Replay leaves the step as it is.
void MiniGameLevel::Next(MenuItem* item) {
    *rules_.progressStep = harderStep(*rules_.progressStep, rules_.reachableSuccesses);
    leaveFor(item, sameGame());
    if (rules_.volumesInNext) {
        applyVolumes();
    }
}

void MiniGameLevel::ChangeLabelSelector(Node*, const Value&) {
    keyBackClicked();
}

// Goes home at once, without the fade, button animation or sound that home uses.
void MiniGameLevel::keyBackClicked() {
    Director::instance().replaceScene(SceneRoute::sceneNamed("HelloWorld"));
}

// Unregisters first, while the layer is still whole. Registration happens in finishLevel and not
// on entering, so a layer that left and came back would have no callback.
void MiniGameLevel::onExit() {
    demoClass::UnregisterChangeLabelSelector(this);
    Layer::onExit();
}

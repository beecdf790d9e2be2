/*
 * Builds the main menu in init, then lets touches and timed actions drive it. A tap on a top
 * button slides both buttons away and, when the button's pulse ends, opens the popup that
 * popupKind selects; closeAction shrinks that popup and puts the buttons back. A second tap on the
 * same character, or a tap on a mini-game item, fades to another scene. Scenery and characters are
 * scaled by ArtCanvas's separate sx and sy, while the title and top buttons use the single factor
 * k, so they keep their proportions.
 */
#include "Classes/shell/HelloWorld.hpp"

#include "Classes/bridge/GoogleAnalytics.hpp"
#include "Classes/bridge/demoClass.hpp"
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/SoundSwitch.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

namespace {
// A factor applied in double precision to a float and narrowed back, as the layout asks.
float times(float value, double factor) {
    return static_cast<float>(static_cast<double>(value) * factor);
}
}  // namespace

Ptr<Scene> HelloWorld::scene() {
    return sceneWith<HelloWorld>();
}

// The picture is added at 0, 0 and then moved, because a and b are art coordinates that
// ArtCanvas::point must convert first. The scale is left alone, so callers set it themselves.
Sprite* HelloWorld::addSprite(const std::string& file, float a, float b) {
    Sprite* sprite = ZibImage::imageAdd(this, file, 0, 0);
    sprite->setPosition(ArtCanvas::point(a, b));
    return sprite;
}

bool HelloWorld::init() {
    // Set before anything else: the title, the top buttons and the popup all scale to multiples of
    // k, and its initial 0 would leave them invisible.
    k = ArtCanvas::mean();

    Ptr<GoogleAnalytics> analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("HelloWorld");

    logDebug("Open Web View......");
    demoClass::ZibPromotion_ShowMoreButton();
    demoClass::ZibPromotion_ShowHomeScreenPopup(true);

    logDebug("step1");
    setKeypadEnabled(true);
    setTouchEnabled(true);

    skyImage = addSprite("main_sky_bg.png", 384, 512);
    skyImage->setScale(ArtCanvas::sx(), ArtCanvas::sy());
    for (int i = 0; i < 2; ++i) {
        cloudImages[i] = addSprite(
            ZibString::fetchstring(ZibString::stringWithFormat("cloud%d.png", i + 1).get()), 384, 512);
        cloudImages[i]->setScale(ArtCanvas::sx(), ArtCanvas::sy());
    }
    cloudImages[0]->setPosition(ArtCanvas::point(151, 839));
    cloudImages[1]->setPosition(ArtCanvas::point(132, 604));
    backgroundImage = addSprite("main_bg.png", 384, 512);
    backgroundImage->setScale(ArtCanvas::sx(), ArtCanvas::sy());

    logDebug("step2");
    audio().playEffect("sniffle clinic.m4a", false);

    // Clouds drift left for ever; after the first round each waits off-screen for a full first move.
    const struct { float first, back, restart; } drift[2] = {{10, 568, 10}, {8, 468, 8}};
    // The first cloud's opening and closing targets are both -200, so from the second round its
    // opening 10 s move stands still. The second cloud ends at -200 but opens towards -100, so its
    // later opening moves creep right for 8 s.
    const float farLeft[2] = {-200, -100};
    for (int i = 0; i < 2; ++i) {
        // The height is read back from the sprite, so the clouds must already be at their own
        // positions; every move of the loop keeps this y.
        const float y = cloudImages[i]->position().y;
        // The cloud is shrunk to 0 before its 0.01 s jump back to the right and regains its size
        // only there, so the return is not seen. It comes back at the uniform scale k, not at the
        // sx, sy it started with.
        cloudImages[i]->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence(
            {ZibMoveTo::applyMove(drift[i].first, ArtCanvas::sx() * farLeft[i], y),
             ZibScaleTo::applyScale(0.01f, 0),
             ZibMoveTo::applyMove(0.01f, ArtCanvas::sx() * drift[i].back, y),
             ZibScaleTo::applyScale(0.01f, k),
             ZibMoveTo::applyMove(drift[i].restart, ArtCanvas::sx() * -200, y), nullptr})));
    }

    logDebug("step3");
    titleImage = addSprite("title.png", 497, 938);
    titleImage->setScale(0);
    // This sequence and the next run side by side. The title is still at scale 0 while it reaches
    // (497, 928) at 0.5 s; it then grows to 1.3 k during the move to (387, 690), and settles to k
    // between 1.0 and 1.5 s.
    titleImage->runAction(ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.5f),
                                                      ZibScaleTo::applyScale(0.5f, times(k, 1.3)),
                                                      ZibScaleTo::applyScale(0.5f, k), nullptr}));
    titleImage->runAction(ZibSequence::applySequence(
        {ZibMoveTo::applyMove(0.5f, ArtCanvas::point(497, 928).x, ArtCanvas::point(497, 928).y),
         ZibMoveTo::applyMove(0.5f, ArtCanvas::point(387, 690).x, ArtCanvas::point(387, 690).y), nullptr}));

    // The first character enters from the left and the second from the right. Only the first
    // changes height on the way, from 33 to 91 in art units.
    const Vec2 start[2] = {{ArtCanvas::sx() * (-292), ArtCanvas::sy() * 33},
                           {ArtCanvas::sx() * 868, ArtCanvas::sy() * 91}};
    for (int i = 0; i < 2; ++i) {
        // Index i stands for picture number i + 2 throughout: shadow, body, name and the value
        // left in var_select_char.
        shadowImages[i] = addSprite(
            ZibString::fetchstring(ZibString::stringWithFormat("character%d_shadow.png", i + 2).get()), 497,
            938);
        shadowImages[i]->setScale(ArtCanvas::sx(), ArtCanvas::sy());
        // With the anchor at the bottom centre, a position names the feet, and the later vertical
        // squashes and stretches keep them on the ground.
        shadowImages[i]->setAnchorPoint({0.5f, 0});
    }
    reorderChild(shadowImages[0], 2);
    for (int i = 0; i < 2; ++i) {
        shadowImages[i]->setPosition(start[i]);
    }
    for (int i = 0; i < 2; ++i) {
        characterImages[i] = addSprite(
            ZibString::fetchstring(ZibString::stringWithFormat("main_char%d_1.png", i + 2).get()), 497, 938);
        characterImages[i]->setScale(ArtCanvas::sx(), ArtCanvas::sy());
        characterImages[i]->setAnchorPoint({0.5f, 0});
    }
    logDebug("step4");
    reorderChild(characterImages[0], 2);
    for (int i = 0; i < 2; ++i) {
        // Body and shadow start at one point and later get the same move with the same duration,
        // so they stay together through the walk. Changing one of the two means changing the
        // other.
        characterImages[i]->setPosition(shadowImages[i]->position());
    }
    for (int i = 0; i < 2; ++i) {
        const Size size = characterImages[i]->contentSize();
        // The name is a child of the character, so its position is in the character's own space
        // and it follows every walk, jump and stretch. It stays hidden until tapCharacter shows it
        // on the first tap.
        nameImages[i] = ZibImage::imageAdd(characterImages[i], i == 0 ? "name2.png" : "name3.png",
                                           size.width * 0.5f, static_cast<float>(size.height / 2.1));
        nameImages[i]->setVisible(false);
    }
    {
        const Size size = characterImages[1]->contentSize();
        // The second character's name sits a little lower: for a picture 220 high, about 100 up
        // instead of about 104.8.
        nameImages[1]->setPosition(size.width * 0.5f, static_cast<float>(size.height / 2.2));
    }
    const float frameDelay[2] = {0.8f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        Ptr<ZibArray> frames = ZibArray::create();
        // Picture 1 is listed twice, so it fills two of the three frames and picture 2 is the
        // brief change.
        for (int f : {1, 1, 2}) {
            ZibArray::setObject(frames.get(), ZibString::stringWithFormat("main_char%d_%d.png", i + 2, f));
        }
        characterImages[i]->runAction(
            ZibRepeatForever::applyRepeatForever(ZibFrameAnimation::applyFrame(frameDelay[i], frames.get())));
    }

    logDebug("step5");
    logDebug("step6");
    const Vec2 stand[2] = {{ArtCanvas::sx() * 262, ArtCanvas::sy() * 91},
                           {ArtCanvas::sx() * 510, ArtCanvas::sy() * 91}};
    const float walk[2] = {3, 4};
    const float greetingDelay[2] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        characterImages[i]->runAction(ZibMoveTo::applyMove(walk[i], stand[i].x, stand[i].y));
        shadowImages[i]->runAction(ZibMoveTo::applyMove(walk[i], stand[i].x, stand[i].y));
        // Each of the three rounds is a pause and two quick squashes to 80 % height, 0.4 s in all.
        // With pauses of 2 s and 1 s the greetings last 7.2 s and 4.2 s, so they begin during the
        // walk and go on after it.
        std::vector<ZibAction> greeting;
        for (int round = 0; round < 3; ++round) {
            greeting.push_back(ZibDelayTime::applyDelayTime(greetingDelay[i]));
            for (int twice = 0; twice < 2; ++twice) {
                greeting.push_back(
                    ZibScaleTo::applyScale(0.1f, ArtCanvas::sx(), times(ArtCanvas::sy(), 0.8)));
                greeting.push_back(ZibScaleTo::applyScale(0.1f, ArtCanvas::sx(), ArtCanvas::sy()));
            }
        }
        characterImages[i]->runAction(Sequence::create(std::move(greeting)));
    }

    logDebug("step7");
    settingsButton = addSprite("setting.png", 132, 879);
    settingsButton->setScale(k);
    miniGamesButton = addSprite("MINI-GAMES.png", 646, 879);
    miniGamesButton->setScale(k);

    logDebug("end");
    applySoundVolumes(SoundPlace::MainMenu);
    return true;
}

// --- touches ----------------------------------------------------------------------------------------

void HelloWorld::topButtonTapped(Sprite* button, int kind) {
    // Both buttons are put at a fixed point before the slides are built, since each target is
    // computed from the current position: settings leaves to the left, mini-games to the right.
    // closeAction restores the places set in init.
    settingsButton->setPosition(ArtCanvas::point(72, 929));
    miniGamesButton->setPosition(ArtCanvas::point(696, 929));
    // Stopping the actions also drops a pulse that has not yet reached its openPopup call, so a
    // quick second tap does not open two popups.
    settingsButton->stopAllActions();
    miniGamesButton->stopAllActions();
    settingsButton->runAction(ZibEaseBounceIn::applyEaseBounceIn(ZibMoveTo::applyMove(
        0.5f, settingsButton->position().x - ArtCanvas::sx() * 250, settingsButton->position().y)));
    miniGamesButton->runAction(ZibEaseBounceIn::applyEaseBounceIn(ZibMoveTo::applyMove(
        0.5f, miniGamesButton->position().x + ArtCanvas::sx() * 250, miniGamesButton->position().y)));
    audio().playEffect("Button.m4a", false);
    // Must be set before the pulse ends, because openPopup reads it 0.4 s later to choose its
    // contents.
    popupKind = kind;
    button->runAction(ZibSequence::applySequence(
        {TintTo::create(0.2, 100, 100, 100), TintTo::create(0.2, 255, 255, 255), nullptr}));
    button->runAction(ZibSequence::applySequence({ZibScaleTo::applyScale(0.2f, times(k, 0.8)),
                                                  ZibScaleTo::applyScale(0.2f, k),
                                                  CallFunc::create([this] { openPopup(); }), nullptr}));
}

// Plays the character's own jump, then acts on how often this one was tapped before. The counts
// are separate: tapping one character and then the other only shows both names, and the story
// starts when either is tapped again.
void HelloWorld::tapCharacter(int i) {
    Sprite* character = characterImages[i];
    if (i == 0) {
        character->runAction(ZibJumpBy::applyJump(1.5f, 0, 0, 80, 3));
        character->runAction(ZibSequence::applySequence({ZibRotateTo::applyRotate(0.5f, 10),
                                                         ZibRotateTo::applyRotate(0.5f, -10),
                                                         ZibRotateTo::applyRotate(0.5f, 0), nullptr}));
        character->runAction(ZibSequence::applySequence(
            {ZibDelayTime::applyDelayTime(0.5f),
             ZibScaleTo::applyScale(0.5f, ArtCanvas::sx(), times(ArtCanvas::sy(), 1.15)),
             ZibScaleTo::applyScale(0.5f, ArtCanvas::sx(), ArtCanvas::sy()), nullptr}));
    } else {
        character->runAction(ZibJumpBy::applyJump(0.5f, 0, 0, 80, 1));
        character->runAction(ZibSequence::applySequence(
            {ZibScaleTo::applyScale(0.15f, ArtCanvas::sx(), times(ArtCanvas::sy(), 1.1)),
             ZibScaleTo::applyScale(0.15f, ArtCanvas::sx(), ArtCanvas::sy()),
             ZibScaleTo::applyScale(0.15f, ArtCanvas::sx(), times(ArtCanvas::sy(), 1.1)),
             ZibScaleTo::applyScale(0.1f, ArtCanvas::sx(), ArtCanvas::sy()), nullptr}));
    }
    if (tapCounts[i] > 0) {
        // Touches go off first, so no further tap can change the choice or schedule a second scene
        // change. The 1.5 s wait lets the first character's jump, the longer of the two, finish.
        setTouchEnabled(false);
        var_select_char = i + 2;
        scheduleOnce(&HelloWorld::changeView, 1.5f);
    } else {
        audio().playEffect(i == 0 ? "emma.mp3" : "alena.mp3", false);
        nameImages[i]->setVisible(true);
        ++tapCounts[i];
    }
}

void HelloWorld::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (settingsButton->boundingBox().contains(touchPoint)) {
        topButtonTapped(settingsButton, 0);
    }
    // In this chain the first hit wins, so where the characters' boxes overlap the tap goes to
    // character 0. The title test below stands apart: one touch can start both a character and the
    // title.
    if (miniGamesButton->boundingBox().contains(touchPoint)) {
        topButtonTapped(miniGamesButton, 1);
    } else if (characterImages[0]->boundingBox().contains(touchPoint)) {
        tapCharacter(0);
    } else if (characterImages[1]->boundingBox().contains(touchPoint)) {
        tapCharacter(1);
    }
    if (titleBusy == 0 && titleImage->boundingBox().contains(touchPoint)) {
        // Blocks a new bounce until titleTouch clears it after 2 s. The bounce takes 0.5 + 0.3 + 4
        // × 0.2 = 1.6 s, so it has ended by then, with its last step back at the resting size k.
        titleBusy = 1;
        audio().playEffect("sniffle clinic.m4a", false);
        std::vector<ZibAction> bounce;
        const std::pair<double, float> steps[] = {{0.3, 0.5f}, {1.2, 0.3f}, {0.8, 0.2f},
                                                  {1.1, 0.2f}, {0.9, 0.2f}, {1.0, 0.2f}};
        for (const auto& [factor, time] : steps) {
            bounce.push_back(ZibScaleTo::applyScale(time, factor == 1.0 ? k : times(k, factor)));
        }
        titleImage->runAction(Sequence::create(std::move(bounce)));
        titleImage->runAction(ZibSequence::applySequence(
            {TintTo::create(0.5, 50, 50, 50), TintTo::create(0.2, 255, 255, 255), nullptr}));
        scheduleOnce(&HelloWorld::titleTouch, 2.0f);
    }
}

void HelloWorld::touchesMoved(const TouchList& touches) {
    if (!touches.empty()) {
        touchPoint = touches.front()->location();
    }
}

// An empty list leaves touchPoint as it was, and the log then shows the last known point.
void HelloWorld::touchesEnded(const TouchList& touches) {
    if (!touches.empty()) {
        touchPoint = touches.front()->location();
    }
    logDebug("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
}

void HelloWorld::keyBackClicked() {
    Layer::keyBackClicked();
    logDebug("Open Web View......");
    demoClass::BackKeyHandOff();
    logDebug("Back Key Click");
}

// The More button shown in init is hidden before the menu gives way to the story scene.
void HelloWorld::changeView(float) {
    demoClass::ZibPromotion_HideMoreButton();
    ZibNavigation::presentView(SceneRoute::sceneNamed("Eating_View"), Fade, 1.0f);
}

void HelloWorld::titleTouch(float) {
    titleBusy = 0;
}

// --- the popup --------------------------------------------------------------------------------------

MenuItemImage* HelloWorld::addPopupItem(const std::string& file, float a, float b,
                                        void (HelloWorld::*handler)(MenuItem*)) {
    // One file serves as both the normal and the selected picture, so a press changes nothing by
    // itself; the visible response comes from feedback(). The backdrop and the panel pass a null
    // handler and get no target.
    Ptr<MenuItemImage> item = MenuItemImage::create(file, file);
    if (handler) {
        item->setTarget(this, handler);
    }
    Ptr<Menu> menu = Menu::create({item});
    // Each item has a menu of its own, placed at the art point, with the item at the menu's
    // origin. The item can then be scaled and turned around its own place without moving others.
    // The high z-order puts it above the characters, which use 2.
    menu->setPosition(ArtCanvas::point(a, b));
    item->setPosition(0, 0);
    addChild(menu, 20000);
    return item.get();
}

// Widens an item from x scale 0, overshooting to 1.2 times sx before settling. The 0.8 s wait lets
// the panel appear first; the item is at full size 1.4 s after opening. Each call builds a new
// action, one for each item.
Ptr<FiniteTimeAction> HelloWorld::growIn() const {
    return ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(0.8f),
         ZibScaleTo::applyScale(0.5f, times(ArtCanvas::sx(), 1.2), ArtCanvas::sy()),
         ZibScaleTo::applyScale(0.1f, ArtCanvas::sx(), ArtCanvas::sy()), nullptr});
}

// Both pictures of the item are changed, so a press does not flash the other state. soundItem must
// exist, which holds because only openPopup, after creating it, and the item's own handler chain
// call this.
void HelloWorld::showSoundState() {
    const char* picture = sound_On_Off == 1 ? "soundon.png" : "soundoff.png";
    for (Sprite* image : {soundItem->normalImage(), soundItem->selectedImage()}) {
        ZibImage::imageChange(image, picture);
    }
}

void HelloWorld::openPopup() {
    demoClass::ZibPromotion_HideMoreButton();
    backdropItem = addPopupItem("bg_dark.png", 384, 512, nullptr);
    backdropItem->setScale(0);
    backdropItem->setOpacity(150);
    backdropItem->runAction(ZibScaleTo::applyScale(1, 1.0f));
    // Three full turns in 0.7 s bring the backdrop back to its starting angle while it is still
    // growing.
    backdropItem->runAction(ZibSequence::applySequence({ZibRotateBy::applyRotate(0.2f, -360),
                                                        ZibRotateBy::applyRotate(0.3f, -360),
                                                        ZibRotateBy::applyRotate(0.2f, -360), nullptr}));
    panelItem = addPopupItem("pad.png", 384, 512, nullptr);
    panelItem->setScale(0);
    // The panel starts at 0.5 s, overshoots to 1.5 k and rests at k after 1.0 s, in the middle of
    // the backdrop's and the buttons' animations.
    panelItem->runAction(ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.5f),
                                                     ZibScaleTo::applyScale(0.4f, k * 1.5f),
                                                     ZibScaleTo::applyScale(0.1f, k), nullptr}));
    if (popupKind == 0) {
        soundItem = addPopupItem("soundon.png", 385, 500, &HelloWorld::soundAction);
        soundItem->setScale(0, ArtCanvas::sy());
        soundItem->runAction(growIn());
        // The item was created with "soundon.png"; this puts the true state on it at once, while
        // its width is still 0.
        showSoundState();
        applySoundVolumes(SoundPlace::MainMenu);
    } else {
        const struct {
            const char* file;
            float a, b;
            void (HelloWorld::*handler)(MenuItem*);
        } buttons[4] = {{"minigame_1.png", 280, 590, &HelloWorld::minigame1Action},
                        {"minigame_2.png", 490, 590, &HelloWorld::minigame2Action},
                        {"minigame_3.png", 280, 400, &HelloWorld::minigame3Action},
                        {"minigame_4.png", 490, 400, &HelloWorld::minigame4Action}};
        for (int i = 0; i < 4; ++i) {
            minigameItems[i] = addPopupItem(buttons[i].file, buttons[i].a, buttons[i].b, buttons[i].handler);
            minigameItems[i]->setScale(0, ArtCanvas::sy());
            minigameItems[i]->runAction(growIn());
        }
    }
    closeItem = addPopupItem("close.png", 579, 830, &HelloWorld::closeAction);
    closeItem->setScale(0, ArtCanvas::sy());
    // The same timing as growIn, but the last step ends at k on both axes, which keeps the close
    // button in proportion.
    closeItem->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(0.8f),
         ZibScaleTo::applyScale(0.5f, times(ArtCanvas::sx(), 1.2), ArtCanvas::sy()),
         ZibScaleTo::applyScale(0.1f, k), nullptr}));
}

void HelloWorld::feedback(MenuItem* item, void (HelloWorld::*followUp)()) {
    ZibPressFeedback::applyPress(item, 50, times(k, 0.7), k, [this, followUp] { (this->*followUp)(); });
}

void HelloWorld::soundAction(MenuItem* sender) {
    audio().playEffect("Button.m4a", false);
    feedback(sender, &HelloWorld::onsound);
}

void HelloWorld::onsound() {
    // Any non-zero value counts as on here and becomes 0. The icon and the volumes are refreshed
    // from the new value, so the flip has to come first.
    sound_On_Off = sound_On_Off != 0 ? 0 : 1;
    showSoundState();
    applySoundVolumes(SoundPlace::MainMenuSwitchedOn);
}

// The item is disabled first, so it cannot be pressed again while its feedback runs and start a
// second scene change. The feedback is handed followUp, which presents the game's scene.
void HelloWorld::minigameAction(MenuItem* item, const char* first, const char* second,
                                void (HelloWorld::*followUp)()) {
    item->setEnabled(false);
    audio().playEffect(first, false);
    audio().playEffect(second, false);
    feedback(item, followUp);
}

void HelloWorld::minigame1Action(MenuItem* s) {
    minigameAction(s, "Button.m4a", "collect fruit.mp3", &HelloWorld::onminigame1);
}
void HelloWorld::minigame2Action(MenuItem* s) {
    minigameAction(s, "Button.m4a", "shoot_the_fruit.mp3", &HelloWorld::onminigame2);
}
void HelloWorld::minigame3Action(MenuItem* s) {
    minigameAction(s, "Button.m4a", "basket fruit.mp3", &HelloWorld::onminigame3);
}
void HelloWorld::minigame4Action(MenuItem* s) {
    minigameAction(s, "flappy fruit.mp3", "Button.m4a", &HelloWorld::onminigame4);
}

void HelloWorld::onminigame1() {
    ZibNavigation::presentView(SceneRoute::sceneNamed("FruitCollect"), Fade, 1.0f);
}
void HelloWorld::onminigame2() {
    ZibNavigation::presentView(SceneRoute::sceneNamed("GameEngineLayer"), Fade, 1.0f);
}
void HelloWorld::onminigame3() {
    ZibNavigation::presentView(SceneRoute::sceneNamed("BasketFruit"), Fade, 1.0f);
}
void HelloWorld::onminigame4() {
    ZibNavigation::presentView(SceneRoute::sceneNamed("FlappyFruit"), Fade, 1.0f);
}

void HelloWorld::closeAction(MenuItem* sender) {
    demoClass::ZibPromotion_ShowMoreButton();
    sender->setEnabled(false);
    audio().playEffect("Button.m4a", false);
    // Scales an item to 0 after a delay and accepts null. The contents go from 0 to 0.5 s, the
    // panel from 0.5 to 0.7 s and the backdrop from 0.1 to 0.8 s, so the panel outlasts what lies
    // on it.
    auto shrink = [](MenuItem* item, float delay, float time) {
        if (item) {
            item->runAction(ZibSequence::applySequence(
                {ZibDelayTime::applyDelayTime(delay), ZibScaleTo::applyScale(time, 0), nullptr}));
        }
    };
    shrink(closeItem, 0, 0.5f);
    // popupKind still holds the value the popup was opened with, so it tells which set of items is
    // on the panel.
    if (popupKind == 0) {
        shrink(soundItem, 0, 0.5f);
    } else {
        for (MenuItem* item : minigameItems) {
            shrink(item, 0, 0.5f);
        }
    }
    shrink(panelItem, 0.5f, 0.2f);
    shrink(backdropItem, 0.1f, 0.7f);
    // The buttons return at once, without a slide, to the places init gave them, where they can be
    // tapped again.
    settingsButton->setPosition(ArtCanvas::point(132, 879));
    miniGamesButton->setPosition(ArtCanvas::point(646, 879));
}

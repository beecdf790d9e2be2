/*
 * Runs the meal as a state machine: `step` says what a touch may do, and the touch handlers and
 * timed callbacks move it on. The carton is dragged to the bowl and pours for 2 seconds, then the
 * spoon goes round between scooping, biting and chewing until the bites reach the limit and the
 * pain picture leads on. Hits are found by overlapping bounding boxes, two of them on invisible
 * sprites that mark the scoop area and the spoon's tip. Parking a sprite off the window is how it
 * is switched off for these tests.
 */
#include "Classes/story/Eating_View.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"

using namespace eng;

Ptr<Scene> Eating_View::scene() {
    return sceneWith<Eating_View>();
}

bool Eating_View::init() {
    // Set before anything else: the carton hint started below multiplies its targets by these
    // factors, which are 0 until then.
    sx = ArtCanvas::sx();
    sy = ArtCanvas::sy();
    mean = ArtCanvas::mean();

    beginStory("EatingView");
    audio().playEffect("breakfast time.m4a", false);

    background = ArtCanvas::addSprite(this, "eating_bg1.png", ArtCanvas::point(384, 512));
    rig = std::make_unique<CharacterRig>(CharacterRig::Scene::Feeding, var_select_char);
    rig->createLayers(this);
    foreground = ArtCanvas::addSprite(this, "eating_bg2.png", ArtCanvas::point(384, 512), 5);
    banana = ArtCanvas::addSprite(this, "bananan.png", ArtCanvas::point(449, 173), 5);
    wobbleBanana(banana);
    // The bowl is three sprites on one spot, so the content in the middle can shrink on its own,
    // between bowl and rim.
    bowl = ArtCanvas::addSprite(this, "food_bowl.png", ArtCanvas::point(151, 252), 5);
    bowlContent = ArtCanvas::addSprite(this, "food_bowl1.png", ArtCanvas::point(151, 252), 5);
    bowlRim = ArtCanvas::addSprite(this, "food_bowl2.png", ArtCanvas::point(151, 252), 5);
    // Never seen: its box, cut to 0.6 of the scale, is the area where the spoon's tip picks up
    // food.
    scoopZone = ArtCanvas::addSprite(this, "hand.png", ArtCanvas::point(151, 324), 5);
    scoopZone->setScale(sx * 0.6f, sy * 0.6f);
    scoopZone->setVisible(false);
    spoon = ArtCanvas::addSprite(this, "spoon_blank.png", ArtCanvas::point(210, 155), 7);
    spoon->setAnchorPoint({0.7f, 0.6f});
    food = ArtCanvas::addSprite(this, "food_on_spoon.png", ArtCanvas::offWindow(), 8);
    // Shares the spoon's start and anchor but stays hidden; dragSpoon places it, and its box
    // stands for the tip when scooping.
    spoonTip = ArtCanvas::addSprite(this, "Intersect.png", ArtCanvas::point(210, 155), 5);
    spoonTip->setAnchorPoint({0.7f, 0.6f});
    spoonTip->setVisible(false);
    carton = ArtCanvas::addSprite(this, "milkbutton_shadow.png", ArtCanvas::point(629, 275), 49);
    Ptr<ParticleSystem> stream = ParticleSystem::create("milk_pouring_particale.plist");
    stream->setPosition(ArtCanvas::point(147, 406));
    stream->setScale(sx, sy);
    // Keeps the stream dry until dragCarton resets it.
    stream->stopSystem();
    milk = stream.get();
    addChild(stream, 50);
    hintHand = ArtCanvas::addSprite(this, "hand.png", ArtCanvas::point(631, 481), 20);
    startCartonHint();

    addPanelAndCharacter(100, *rig);
    applySoundState();
    finishStory();
    return true;
}

// One round takes 3.1 seconds: the hand glides from the carton to the bowl, waits, dips from 481
// to 411, rises to 501, waits, and jumps back in a tenth of a second.
void Eating_View::startCartonHint() {
    const auto to = [this](float time, float x, float y) {
        return ZibMoveTo::applyMove(time, sx * x, sy * y);
    };
    hintHand->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        to(1, 148, 481),
        ZibDelayTime::applyDelayTime(0.5f),
        to(0.5f, 148, 411),
        to(0.5f, 148, 501),
        ZibDelayTime::applyDelayTime(0.5f),
        to(0.1f, 631, 481),
        nullptr,
    })));
}

// Starts a new loop without stopping an old one. That holds because pouring begins in dragCarton,
// which has already put the hint away.
void Eating_View::startSpoonHint() {
    hintHand->setPosition(ArtCanvas::point(234, 250));
    hintHand->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        ZibMoveTo::applyMove(0.5f, sx * 234, sy * 230),
        ZibMoveTo::applyMove(0.5f, sx * 234, sy * 270),
        nullptr,
    })));
}

// The actions go first: a move still running would pull the hand back into the window.
void Eating_View::putHintAway() {
    hintHand->stopAllActions();
    hintHand->setPosition(ArtCanvas::offWindow());
}

// Turning and moving run side by side for half a second. The turn matters after pouring, when the
// carton is tilted by 60 degrees; an upright carton just moves.
void Eating_View::cartonHome() {
    ZibImage::imageChange(carton, "milkbutton_shadow.png");
    carton->runAction(ZibRotateTo::applyRotate(0.5f, 0));
    carton->runAction(ZibMoveTo::applyMove(0.5f, sx * 629, sy * 275));
}

// --- touches -------------------------------------------------------------------------------------

void Eating_View::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    // The timer rests while the finger is down and touchesEnded starts it again, so timed
    // expressions do not interrupt the gaze.
    rig->stopExpressionTimer();
    rig->gazeBegin(touchPoint);
    // A carton or spoon still on its way home is the finger's once it is taken: the move home
    // would otherwise carry it off under the finger (moves add up).
    if (step == kWaitForCarton && carton->boundingBox().contains(touchPoint)) {
        step = kCartonDragged;
        carton->stopAllActions();
        audio().playEffect("tool selection.m4a", false);
    } else if (step == kWaitForSpoon && spoon->boundingBox().contains(touchPoint)) {
        spoon->stopAllActions();
        audio().playEffect("spoon.m4a", false);
        rig->normalExpression();
        rig->happyExpression();
        step = kSpoonDragged;
    }
}

void Eating_View::touchesMoved(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    rig->gazeMove(touchPoint);
    if (step == kCartonDragged) {
        dragCarton();
    } else if (step == kSpoonDragged) {
        dragSpoon();
    }
}

// Called for each move while the carton is held. The first overlap with the bowl changes the step,
// so later moves leave the pouring carton alone and the milk is started once.
void Eating_View::dragCarton() {
    putHintAway();
    ZibImage::imageChange(carton, "milkbutton.png");
    carton->setPosition(touchPoint);
    if (carton->boundingBox().intersects(bowl->boundingBox())) {
        audio().playEffect("milk pour.m4a", false);
        step = kMilkPouring;
        carton->runAction(ZibRotateTo::applyRotate(0.1f, -60));
        carton->setPosition(ArtCanvas::point(276, 378));
        milk->resetSystem();
        scheduleOnce(&Eating_View::stopMilkPouring, 2.0f);
    }
}

// Each move does one of three things: scoops when the tip meets the scoop area, carries food
// already on the spoon, or just moves the empty spoon. A carried load that meets the character's
// nose becomes a bite.
void Eating_View::dragSpoon() {
    putHintAway();
    // Lifts the spoon and its food from 7 and 8 to 50, above the carton at 49. The food is
    // reordered second, so that it lies over the spoon.
    reorderChild(spoon, 50);
    reorderChild(food, 50);
    spoon->setPosition(touchPoint);
    // The tip lies 95 units left of the finger and 5 below: a touch at (300, 400) puts it at (205,
    // 395).
    const Vec2 tip = spoon->position() - ArtCanvas::point(95, 5);
    spoonTip->setPosition(tip);
    // Moving the scoop area away below makes one scoop of one contact; letting go or finishing the
    // bite puts it back.
    if (spoonTip->boundingBox().intersects(scoopZone->boundingBox())) {
        // A scoop: the bowl's content sinks a little and narrows by a hundredth.
        scoopZone->setPosition(ArtCanvas::offWindow());
        foodOnSpoon = 1;
        // The last bite shrank this sprite to nothing, so its size is restored before it shows
        // again.
        food->setScale(mean);
        const Vec2 content = bowlContent->position();
        bowlContent->runAction(ZibMoveTo::applyMove(0.3f, content.x, content.y - sy * 0.1f));
        bowlContent->runAction(
            ZibScaleTo::applyScale(0.3f, bowlContent->scaleX() - 0.01f * sx, bowlContent->scaleY()));
        food->setPosition(tip);
    } else if (foodOnSpoon >= 1) {
        food->setPosition(tip);
        if (food->boundingBox().intersects(rig->nose->boundingBox())) {
            // A bite.
            rig->lips->setPosition(rig->rest(CharacterRig::Lips));
            spoon->setPosition(ArtCanvas::point(485, 560));
            spoon->runAction(ZibRotateTo::applyRotate(0.2f, -5));
            food->runAction(ZibRotateTo::applyRotate(0.2f, -5));
            // The food waits 0.2 seconds while it tilts, then shrinks for 0.5. It is gone at 0.7
            // seconds, just before foodEatingComplete clears up at 0.8.
            food->runAction(ZibSequence::applySequence({
                ZibDelayTime::applyDelayTime(0.2f),
                Spawn::create(
                    {ZibScaleTo::applyScale(0.5f, 0), ZibMoveTo::applyMove(0.5f, tip.x, tip.y - sy * 5)}),
                nullptr,
            }));
            food->setPosition(ArtCanvas::point(390, 560));
            step = kChewing;
            audio().playEffect("chewing.m4a", false);
            scheduleOnce(&Eating_View::foodEatingComplete, 0.8f);
            // The load is cleared as the bite is counted, so one spoonful counts once.
            if (foodOnSpoon == 1) {
                foodOnSpoon = 0;
                ++bites;
            }
        }
    }
    // On the sixth bite pain replaces the kChewing just set. The callback due 0.8 seconds later
    // still sets kWaitForSpoon, so feeding can go on behind the picture, and six more bites bring
    // another one.
    if (bites == kBitesToPain) {
        pain();
    }
}

void Eating_View::touchesEnded(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    rig->gazeEnd();
    if (step == kCartonDragged) {
        // Let go before the carton reached the bowl: it goes back.
        step = kWaitForCarton;
        cartonHome();
        rig->normalExpression();
    } else {
        // Letting go of a loaded spoon loses the food without counting a bite, and the scoop area
        // returns so it can be filled again. During pouring or chewing no branch applies and just
        // the happy face is scheduled.
        if (step == kSpoonDragged) {
            foodOnSpoon = 0;
            step = kWaitForSpoon;
            spoon->stopAllActions();
            scoopZone->setPosition(ArtCanvas::point(151, 324));
            food->setPosition(ArtCanvas::offWindow());
            spoon->runAction(ZibMoveTo::applyMove(0.5f, sx * 188, sy * 160));
            spoonTip->setPosition(ArtCanvas::offWindow());
        }
        scheduleOnce(&Eating_View::happyExpression, 1.0f);
    }
    rig->startExpressionTimer();
}

// --- timed steps ---------------------------------------------------------------------------------

void Eating_View::stopMilkPouring(float) {
    milk->setVisible(false);
    milk->stopSystem();  // hidden, it has nothing left to pour
    step = kWaitForSpoon;
    // While the milk pours, touchPoint goes on following the finger; the carton jumps to that last
    // point and glides home from there.
    carton->setPosition(touchPoint);
    cartonHome();
    startSpoonHint();
}

// Runs whether or not the finger is still down. Since the step is back to waiting, a finger that
// stayed down must lift and touch the spoon anew.
void Eating_View::foodEatingComplete(float) {
    step = kWaitForSpoon;
    rig->normalExpression();
    scheduleOnce(&Eating_View::happyExpression, 1.0f);
    foodOnSpoon = 0;
    food->setPosition(ArtCanvas::offWindow());
    scoopZone->setPosition(ArtCanvas::point(151, 324));
    spoon->runAction(ZibMoveTo::applyMove(0.5f, sx * 239, sy * 298));
    // Undoes the 5 degree tilt of the bite, which ended well before this callback.
    spoon->setRotation(0);
    spoonTip->setRotation(0);
    spoonTip->setPosition(ArtCanvas::offWindow());
}

void Eating_View::happyExpression(float) {
    rig->happyExpression();
}

// The count goes back to 0 here because dragSpoon compares it on each move; left at six, the next
// drag would add another picture per move.
void Eating_View::pain() {
    step = kPainShown;
    bites = 0;

    // For character 2 the name becomes c2_pain_img.png.
    const std::string picture =
        ZibString::fetchstring(ZibString::stringWithFormat("c%d_pain_img.png", var_select_char).get());
    Ptr<MenuItemImage> item = MenuItemImage::create(picture, picture, this, &Eating_View::changeView);
    item->setScale(0);
    Ptr<Menu> menu = Menu::create({item});
    menu->setPosition(ArtCanvas::point(384, 512));
    addChild(menu, 100);
    item->runAction(ZibScaleTo::applyScale(1, sx, sy));
    // Three full turns take 0.7 seconds, while the growth started above lasts a whole second.
    item->runAction(ZibSequence::applySequence({
        ZibRotateBy::applyRotate(0.2f, -360),
        ZibRotateBy::applyRotate(0.3f, -360),
        ZibRotateBy::applyRotate(0.2f, -360),
        nullptr,
    }));
    painPicture = item.get();

    audio().playEffect("oh no i have pain in my stomach.m4a", false);

    Ptr<Label> caption = Label::create("Ohh !!! \nPain in my stomach....", "Handwritten Crystal v2", 35, {},
                                       TextAlignment::Left);
    caption->setColor({0, 0, 0});
    caption->setPosition(ArtCanvas::point(330, 835));
    caption->setScale(0);
    addChild(caption, 100);
    // The caption stays at scale 0 for 0.7 seconds, until the spin is over, then swells to 1.2
    // times its size and settles at 1.1 seconds.
    caption->runAction(ZibSequence::applySequence({
        ZibDelayTime::applyDelayTime(0.7f),
        ZibScaleTo::applyScale(0.2f, mean * 1.2f),
        ZibScaleTo::applyScale(0.2f, mean),
        nullptr,
    }));
    painCaption = caption.get();
}

void Eating_View::changeView(MenuItem*) {
    ZibNavigation::presentView(SceneRoute::sceneNamed("Treatment_View"), Fade, 1.0f);
}

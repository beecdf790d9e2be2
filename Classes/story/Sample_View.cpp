/*
 * Lets the player pack five pieces of food into a box, with `step` deciding which touch counts.
 * The first tap opens the lid; the spoon then takes one piece at a time from the bowl, and
 * bringing it to the box's opening starts a drop whose callback counts it. After the fifth piece
 * the lid waits for a tap, closes, and the ambulance scene follows. `carried` holds the number of
 * the piece on the spoon, with 0 for none, so pieces are numbered from 1.
 */
#include "Classes/story/Sample_View.hpp"

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibString.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

namespace {

// Row 0 is a filler that keeps the piece number usable as the index; pieces 1 to 5 have their
// places in the bowl here.
constexpr float kHome[Sample_View::kPieces + 1][2] = {{0, 0},     {92, 281},  {147, 298},
                                                      {215, 289}, {119, 274}, {175, 267}};

}  // namespace

Ptr<Scene> Sample_View::scene() {
    return sceneWith<Sample_View>();
}

// Takes 1 to kPieces; the number is not checked, and 0 would give the filler row.
Vec2 Sample_View::homeOf(int piece) {
    return ArtCanvas::point(kHome[piece][0], kHome[piece][1]);
}

Sprite* Sample_View::add(const char* file, float x, float y, int z) {
    return ArtCanvas::addSprite(this, file, ArtCanvas::point(x, y), z);
}

bool Sample_View::init() {
    beginStory("SampleView");
    background = add("eating_bg1.png", 384, 512, 0);
    foreground = add("eating_bg2.png", 384, 512, 5);
    for (const char* part : {"food_bowl.png", "food_bowl1.png", "food_bowl2.png"}) {
        add(part, 151, 252, 5);
    }
    spoon = add("spoon_blank.png", 210, 155, 6);
    spoon->setAnchorPoint({0.7f, 0.6f});
    // Hidden like boxOpening below: both serve as boxes for overlap tests, one at the spoon's tip,
    // the other over the box.
    spoonTip = add("Intersect.png", 210, 155, 50);
    spoonTip->setAnchorPoint({0.7f, 0.6f});
    spoonTip->setVisible(false);
    add("milkbutton_shadow.png", 629, 275, 5);
    // The box's back lies at 5 and its front at 6. Pieces start at 7 and drop to 5 once packed,
    // which puts them between the two.
    box = add("box2.png", 368, 311, 5);
    for (int n = 1; n <= kPieces; ++n) {
        food[n] = add(ZibString::fetchstring(ZibString::stringWithFormat("food%d.png", n).get()), kHome[n][0],
                      kHome[n][1], 7);
    }
    boxFront = add("box1.png", 368, 311, 6);
    lid = add("box3.png", 368, 311, 6);
    boxOpening = add("Intersect.png", 361, 425, 5);
    boxOpening->setVisible(false);
    banana = add("bananan.png", 449, 173, 5);
    wobbleBanana(banana);
    hintHand = add("hand.png", 387, 445, 20);
    hintPulse();

    addSettingsPanel(100);
    applySoundState();
    finishStory();
    return true;
}

// --- the hint hand -------------------------------------------------------------------------------

void Sample_View::hintPulse() {
    const float m = ArtCanvas::mean();
    // One beat a second. It adds to whatever the hand is doing, so callers stop the old actions
    // first.
    hintHand->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence(
        {ZibScaleTo::applyScale(0.5f, m * 0.9f), ZibScaleTo::applyScale(0.5f, m), nullptr})));
}

// The hand presses over the bowl, glides to the opening, vanishes and returns unseen. The next
// round's first scaling brings it back into view, so a round takes 1.61 seconds.
void Sample_View::pathHint() {
    const float m = ArtCanvas::mean();
    const Vec2 bowl = ArtCanvas::point(140, 353), opening = ArtCanvas::point(374, 450);
    hintHand->setPosition(bowl);
    hintHand->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        ZibScaleTo::applyScale(0.3f, m * 0.8f),
        ZibScaleTo::applyScale(0.3f, m),
        ZibMoveTo::applyMove(0.5f, opening.x, opening.y),
        ZibScaleTo::applyScale(0.01f, 0),
        ZibMoveTo::applyMove(0.5f, bowl.x, bowl.y),
        nullptr,
    })));
}

// --- touches -------------------------------------------------------------------------------------

void Sample_View::lidTo(float degrees, float x, float y) {
    // The lid travels by way of a point above the box, half a second each way, while one turn
    // spans the whole second. Its closing is what the 1 second delay before changeView waits for.
    const Vec2 up = ArtCanvas::point(447, 488), down = ArtCanvas::point(x, y);
    lid->runAction(ZibSequence::applySequence(
        {ZibMoveTo::applyMove(0.5f, up.x, up.y), ZibMoveTo::applyMove(0.5f, down.x, down.y), nullptr}));
    lid->runAction(ZibRotateTo::applyRotate(1, degrees));
}

// Clears a tint or tilt still running before the move, and takes the tip away so that it overlaps
// nothing while the spoon rests.
void Sample_View::spoonHome(float time) {
    spoon->stopAllActions();
    const Vec2 home = ArtCanvas::point(188, 160);
    spoon->runAction(ZibMoveTo::applyMove(time, home.x, home.y));
    spoonTip->setPosition(ArtCanvas::offWindow());
}

void Sample_View::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (step == kLidClosed && lid->boundingBox().contains(touchPoint)) {
        audio().playEffect("Lid open.m4a", false);
        step = kSpoonWaits;
        lidTo(180, 386, 268);
        hintHand->stopAllActions();
        hintHand->setPosition(ArtCanvas::point(219, 231));
        hintPulse();
    } else if (step == kSpoonWaits && spoon->boundingBox().contains(touchPoint)) {
        spoon->stopAllActions();
        spoon->runAction(ZibSequence::applySequence(
            {TintTo::create(0.2, 150, 150, 150), TintTo::create(0.2, 255, 255, 255), nullptr}));
        step = kSpoonHeld;
        hintHand->stopAllActions();
        // kDropping has two meanings: a piece is falling, or all are packed and the lid waits. The
        // count tells them apart, so a tap on the lid during an earlier drop does nothing.
        pathHint();
    } else if (step == kDropping && packed >= kPieces && lid->boundingBox().contains(touchPoint)) {
        audio().playEffect("Lid close.m4a", false);
        hintHand->stopAllActions();
        hintHand->setPosition(ArtCanvas::offWindow());
        step = kFinished;
        lidTo(0, 368, 311);
        scheduleOnce(&Sample_View::changeView, 1.0f);
    }
}

void Sample_View::touchesMoved(const TouchList& touches) {
    if (touches.empty() || step != kSpoonHeld) {
        return;
    }
    touchPoint = touches.front()->location();
    spoon->setPosition(touchPoint);
    const Vec2 tip = spoon->position() - ArtCanvas::point(95, 5);
    spoonTip->setPosition(tip);
    // A piece is looked for just while the spoon is empty, so one already carried is not swapped
    // for another it passes over.
    if (carried == 0) {
        // The first piece under the tip that is not in the box already.
        for (int n = 1; n <= kPieces; ++n) {
            const Rect piece = food[n]->boundingBox();
            if (piece.intersects(spoonTip->boundingBox()) && !piece.intersects(box->boundingBox())) {
                hintHand->stopAllActions();
                hintHand->setPosition(ArtCanvas::offWindow());
                // Raises spoon and piece to 20, the piece second so that it lies on the spoon.
                // This also marks the piece as not packed for touchesEnded.
                reorderChild(spoon, 20);
                reorderChild(food[n], 20);
                carried = n;
                break;
            }
        }
    }
    if (carried != 0) {
        Sprite* piece = food[carried];
        piece->setPosition(tip);
        // From here until takeingFood runs a second later, both touchesMoved and touchesEnded
        // return early, so `carried` still names the falling piece when the callback needs it.
        if (piece->boundingBox().intersects(boxOpening->boundingBox())) {
            step = kDropping;
            boxOpening->setPosition(ArtCanvas::offWindow());
            spoon->runAction(ZibRotateTo::applyRotate(0.5f, -20));
            // Spreads the pieces across the box: u = 0 lands at x = 309, u = 0.5 at 354.5, and the
            // top stays just under 400.
            const double u = randomU32() / 4294967296.0;  // in [0, 1)
            const Vec2 into = ArtCanvas::point(static_cast<float>(309 + 91 * u), 260);
            piece->runAction(ZibSequence::applySequence(
                {ZibRotateTo::applyRotate(0.5f, -20), ZibMoveTo::applyMove(0.5f, into.x, into.y),
                 CallFunc::create([this] { takeingFood(); }), nullptr}));
        }
    }
}

void Sample_View::touchesEnded(const TouchList& touches) {
    if (touches.empty() || step != kSpoonHeld) {
        return;
    }
    touchPoint = touches.front()->location();
    step = kSpoonWaits;
    spoonHome(0.5f);
    // Packed pieces lie at 5 and a carried one at 20, so this sends back just a piece that has not
    // reached the box.
    if (carried != 0 && food[carried]->zOrder() != 5) {
        food[carried]->setPosition(homeOf(carried));  // back into the bowl
    }
    carried = 0;
}

// --- the drop and the way on ---------------------------------------------------------------------

void Sample_View::takeingFood() {
    audio().playEffect("cereal put in box.m4a", false);
    hintHand->stopAllActions();
    pathHint();
    // The spoon counts as held again, so the next finger move carries it on without a new touch on
    // it.
    step = kSpoonHeld;
    if (carried != 0) {
        reorderChild(food[carried], 5);  // behind the box's front
    }
    carried = 0;
    spoon->setRotation(0);
    // The opening was parked off the window during the drop; the next piece needs it back.
    boxOpening->setPosition(ArtCanvas::point(361, 425));
    ++packed;
    // True from the fifth piece on. The step set to held above is overridden, which stops the
    // spoon from following the finger.
    if (packed > 4) {
        hintHand->stopAllActions();
        hintHand->setPosition(ArtCanvas::point(418, 256));
        hintPulse();
        step = kDropping;  // now the lid waits
        spoonHome(0.1f);
    }
}

void Sample_View::changeView(float) {
    Director::instance().replaceScene(SceneRoute::sceneNamed("Ambulance_View"));
}

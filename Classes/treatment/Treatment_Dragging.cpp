// Touch move: the held tool follows the finger, and when it (or the small hit area that stands for
// its working tip) meets its part of the character it is applied: its sound and animation, the
// next step, and the completion of that tool scheduled.
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"
#include "Classes/treatment/Treatment_View.hpp"
#include "engine/audio/AudioEngine.hpp"

using namespace eng;

namespace {

// A design point that depends on the character (2 or 3).
float byCharacter(float two, float three) {
    // Only character 3 takes the second value; any other number takes the first.
    return var_select_char == 3 ? three : two;
}

}  // namespace

// The character's parts live in its three layers, which are scaled (0.8 about the window's centre)
// and follow the finger; their own bounding boxes are in those layers' spaces, up to 30 points away
// from where the child sees them (the toy). Tools and parts are compared where they are seen: in
// this layer's space.
Rect Treatment_View::boxHere(const Node* node) const {
    // For a direct child the bounding box is already in this layer's space.
    if (node->parent() == this) {
        return node->boundingBox();
    }
    // Goes from the node's own space to the world and from there into this layer, so the scaling
    // and shifting of every parent in between is included. The rectangle fed in therefore starts
    // at 0, 0 with the unscaled content size.
    const AffineTransform toHere = worldToNodeTransform() * node->nodeToWorldTransform();
    return toHere.apply(Rect{{0, 0}, node->contentSize()});
}

// Compares upright boxes, not the drawn shapes, so overlapping transparent corners count as a
// meeting.
bool Treatment_View::meets(const Node* tool, const Node* target) const {
    return boxHere(tool).intersects(boxHere(target));
}

// Passes the first touch on to the drag method of the held tool. When a drag method applies its
// tool it also changes treatmentStep, so the next move event no longer reaches it. This is what
// keeps sounds, animations and scheduled completions from starting twice; a new drag method has to
// do the same.
void Treatment_View::touchesMoved(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (rig->normalState == 1) {
        rig->gazeMove(touchPoint);
    }
    switch (treatmentStep) {
        case kBottleHeld:
            dragBottle();
            break;
        case kGlassHeld:
            dragGlass();
            break;
        case kSpoonHeld:
            dragSpoon();
            break;
        case kHotWaterBagHeld:
            dragHotWaterBag();
            break;
        case kBreathingGlassHeld:
            dragBreathingGlass();
            break;
        case kPumpHeld:
            dragPump();
            break;
        case kStethoscopeHeld:
            dragStethoscope();
            break;
        case kTorchHeld:
            dragTorch();
            break;
        case kSensorHeld:
            dragSensor();
            break;
        case kCottonHeld:
            dragCotton();
            break;
        case kSyringeHeld:
            dragSyringe();
            break;
        default:
            break;
    }
}

void Treatment_View::dragBottle() {
    parkHint();
    waterBottle->setPosition(touchPoint);
    ZibImage::imageChange(waterBottle, "water_bottel.png");
    if (meets(waterBottle, glass)) {
        audio().playEffect("water pour.m4a", false);
        // The bottle now stays where it is put below: further moves find no case for kPouring, and
        // letGo() has none either.
        treatmentStep = kPouring;
        pouringWater->resetSystem();
        waterBottle->runAction(ZibRotateTo::applyRotate(0.2f, 70));
        waterBottle->setPosition(at(479, 250));
        // The filling takes the same 1.5 s after which stopWatering() runs; change the two
        // together.
        glassWater->runAction(ZibScaleTo::applyScale(1.5f, scaleX, scaleY));  // the glass fills
        scheduleOnce(&Treatment_View::stopWatering, 1.5f);
    }
}

void Treatment_View::dragGlass() {
    parkHint();
    ZibImage::imageChange(glass, "glass.png");
    for (Sprite* s : {glass, glassWater}) {
        s->setPosition(touchPoint);
        reorderChild(s, 50);
    }
    // The water sprite stands for the glass in the test, as both were just set to the same point.
    if (meets(glassWater, rig->lips)) {
        rig->gazeEnd();
        audio().playEffect("sip and gulp.m4a", false);
        ZibImage::imageChange(glassWater, "glass1_water.png");
        ZibImage::imageChange(glass, "glass1.png");
        treatmentStep = kDrinking;
        // The mouth's height differs between the characters: y = 472 for character 2 and 492 for
        // character 3.
        const Vec2 mouth = at(376, byCharacter(472, 492));
        glassWater->setPosition(mouth);
        glass->setPosition(mouth);
        // The water narrows to half its width and sinks to no height within the 2 s that pass
        // before emptyGlass() runs.
        glassWater->runAction(ZibScaleTo::applyScale(2, scaleX * 0.5f, 0));  // the water drains
        scheduleOnce(&Treatment_View::emptyGlass, 2);
    }
}

void Treatment_View::dragSpoon() {
    parkHint();
    spoon->setPosition(touchPoint);
    ZibImage::imageChange(spoon, "spoon_liquid_1.png");  // filled
    reorderChild(spoon, 50);
    // movingHitArea is shared by several tools, so it is placed anew before it is tested. On a 768
    // by 1024 window a finger at (500, 700) puts it at (400, 630): the bowl has to reach the lips,
    // not the point under the finger.
    movingHitArea->setPosition(
        spoon->position() - Vec2{winSize.width * 100 / 768, winSize.height * 70 / 1024});  // the spoon's bowl
    if (meets(movingHitArea, rig->lips)) {
        spoon->setPosition(at(468, byCharacter(612, 623)));
        audio().playEffect("sip and gulp.m4a", false);
        // No completion is scheduled for the spoon: the step goes straight on to the hot-water
        // bag, and the spoon returns by itself after 0.9 + 0.2 = 1.1 s.
        treatmentStep = kHotWaterBagWaits;
        rig->happyExpression();
        const Vec2 tray = at(147, 197);
        spoon->runAction(ZibSequence::applySequence(
            {ZibDelayTime::applyDelayTime(0.9f), ZibMoveTo::applyMove(0.2f, tray.x, tray.y), nullptr}));
        spoon->runAction(ZibRotateTo::applyRotate(0.2f, -30));
        spoon->runAction(frames(numbered("spoon_liquid_%d.png", 1, 5), 0.1f));  // the medicine is swallowed
        grey(medicineBottle);
        hintLoop({389, 248}, {409, 489}, 0.2f);  // the hot-water bag, then the face
        audio().playEffect("eeeeee its yuck.m4a", false);
        celebrateAfter(1);
    }
}

void Treatment_View::dragHotWaterBag() {
    reorderChild(hotWaterBag, 50);
    parkHint();
    hotWaterBag->setPosition(touchPoint);
    ZibImage::imageChange(hotWaterBag, "hotwaterpack.png");
    // Only the bag's position point counts, inside the face's box: not a mere overlap.
    if (boxHere(rig->face).contains(hotWaterBag->position())) {
        audio().playEffect("hot air bag.m4a", false);
        rig->happyExpression();
        // The happy face lasts 2 of the bag's 3 s; stopHotWater() does not reset it, so it is done
        // here.
        scheduleOnce(&Treatment_View::normalExpression, 2);
        treatmentStep = kBagOnFace;
        hotWaterBag->setPosition(at(374, 428));
        ZibImage::imageChange(hotWaterBag, "hotwaterpack_button.png");
        const Vec2 tray = at(398, 140);
        // The bag sets off for the tray at 3 s, the moment stopHotWater() opens the next step, and
        // arrives 0.2 s later.
        hotWaterBag->runAction(ZibSequence::applySequence(
            {ZibDelayTime::applyDelayTime(3), ZibMoveTo::applyMove(0.2f, tray.x, tray.y), nullptr}));
        celebrateAfter(3);
        scheduleOnce(&Treatment_View::stopHotWater, 3);
    }
}

void Treatment_View::dragBreathingGlass() {
    reorderChild(breathingGlass, 50);
    parkHint();
    breathingGlass->setPosition(touchPoint);
    ZibImage::imageChange(breathingGlass, "breathing_glass.png");
    if (meets(breathingGlass, rig->nose)) {
        const std::vector<std::string> mist = numbered("breathing_anim_%d.png", 1, 6);
        breathingMist->runAction(frames(mist, 0.1f));
        breathingMist->runAction(ZibRepeatForever::applyRepeatForever(frames(mist, 0.1f)));
        audio().playEffect("breathe tool.m4a", false);
        // The id is kept because stopBreathing() needs it to end the loop.
        breatheSoundId = playLoop("breathe.m4a");
        rig->normalExpression();
        rig->closeEyes();
        treatmentStep = kBreathing;
        breathingMist->setVisible(true);
        breathingGlass->setPosition(at(397, 569));
        scheduleOnce(&Treatment_View::stopBreathing, 5);
        grey(hotWaterBag, 5);
        celebrateAfter(5);
    }
}

void Treatment_View::dragPump() {
    const float ceiling = winSize.height * 518 / 1024;
    // Above this line the pump slides along it, following the finger sideways only. The early
    // return also skips the nose test, so the pump is applied only with the finger at or below the
    // line. On a window 1024 high a finger at y = 700 shows the pump at 518.
    if (touchPoint.y > ceiling) {
        pump->setPosition(touchPoint.x, ceiling);  // it cannot go higher
        return;
    }
    parkHint();
    pump->setPosition(touchPoint);
    if (meets(pump, rig->nose)) {
        // Nothing is scheduled here, unlike with most tools: how long the pumping lasts does not
        // depend on a timer started by this drag.
        treatmentStep = kPumping;
        ZibImage::imageChange(pump, "cutpump2.png");
        moveTo(pump, 0.5f, 405, byCharacter(395, 409));
        movingHitArea->setPosition(at(555, 326));  // the tap target on the pump's bag
        movingHitArea->setScale(2 * s());
        hintPulseAt(at(610, 402));
    }
}

void Treatment_View::dragStethoscope() {
    parkHint();
    // The tray sprite goes off the window and the one in use takes its place under the finger;
    // letGo() and stopHeartBeating() swap them back.
    stethoscope->setPosition(ArtCanvas::offWindow());
    reorderChild(stethoscopeInUse, 10);
    // With the finger above 518 the stethoscope is held at 490 and the chest is not tested. On a
    // window 1024 high a finger at y = 600 therefore shows it at 490.
    if (touchPoint.y > winSize.height * 518 / 1024) {
        stethoscopeInUse->setPosition(touchPoint.x, winSize.height * 490 / 1024);
        return;
    }
    // The target is set to the same point to which the stethoscope glides once it has met it.
    movingHitArea->setPosition(at(414, 447));  // the chest point
    stethoscopeInUse->setPosition(touchPoint);
    if (meets(stethoscopeInUse, movingHitArea)) {
        loopSoundId = playLoop("heart beat.m4a");
        treatmentStep = kListening;
        rig->normalExpression();
        rig->closeEyes();
        moveTo(stethoscopeInUse, 0.5f, 414, 447);
        const Vec2 in = at(119, 492);
        heartBox->runAction(ZibEaseBounceOut::applyEaseBounceOut(ZibMoveTo::applyMove(1, in.x, in.y)));
        // One beat takes 4 * 0.1 + 0.3 + 0.3 = 1 s, so five are seen before stopHeartBeating()
        // ends the loop after 5 s.
        heart->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
            ZibScaleTo::applyScale(0.1f, 0.9f),
            ZibScaleTo::applyScale(0.1f, 0.95f),
            ZibScaleTo::applyScale(0.1f, 0.9f),
            ZibScaleTo::applyScale(0.1f, 0.95f),
            ZibScaleTo::applyScale(0.3f, 1.0f),
            ZibDelayTime::applyDelayTime(0.3f),
            nullptr,
        })));
        scheduleOnce(&Treatment_View::stopHeartBeating, 5);
    }
}

void Treatment_View::dragTorch() {
    reorderChild(litTorch, 10);
    parkHint();
    torch->setPosition(ArtCanvas::offWindow());
    litTorch->setPosition(touchPoint);
    // The eyelid belongs to the character's own layers, so this test depends on the conversion in
    // boxHere().
    if (meets(litTorch, rig->eyelidR)) {
        treatmentStep = kEyeCheck;
        moveTo(litTorch, 0.5f, 349, 610);
        const Vec2 finger = at(byCharacter(520, 516), byCharacter(610, 637));
        fingerHand->runAction(ZibEaseBounce::applyEaseBounce(ZibMoveTo::applyMove(0.5f, finger.x, finger.y)));
        audio().playEffect("flashlight on off.m4a", false);
        ZibImage::imageChange(litTorch, "torch_2.png");
        // The eye opens halfway under the light and closes again.
        std::vector<std::string> eye;
        // For character 2 the list starts with "Char2_EyeClose10_R.png", goes down to frame 5 and
        // back up to 10, so the eyelid ends on the frame it began with.
        for (int frame : {10, 9, 8, 7, 6, 5, 5, 6, 7, 8, 9, 10}) {
            eye.emplace_back(ZibString::fetchstring(
                ZibString::stringWithFormat("Char%d_EyeClose%d_R.png", var_select_char, frame).get()));
        }
        // The 0.5 s wait lets the torch finish its glide to the eye first; the finger hand below
        // waits as long for its own arrival.
        rig->eyelidR->runAction(
            ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.5f), frames(eye, 0.1f), nullptr}));
        std::vector<std::string> hand;
        for (int frame : {1, 2, 2, 1, 0}) {
            hand.emplace_back(
                ZibString::fetchstring(ZibString::stringWithFormat("hand_finger%d.png", frame).get()));
        }
        fingerHand->runAction(
            ZibSequence::applySequence({ZibDelayTime::applyDelayTime(0.5f), frames(hand, 0.3f), nullptr}));
        scheduleOnce(&Treatment_View::stopTorchring, 2.5f);
    }
}

// The hint hand is parked only once the sensor meets the toy, so it goes on showing the way during
// the drag.
void Treatment_View::dragSensor() {
    sensor->setPosition(touchPoint);
    if (meets(sensor, rig->toy)) {
        audio().playEffect("EKG monitor.m4a", false);
        parkHint();
        treatmentStep = kRecording;
        moveTo(sensor, 0.2f, 381, 340);
        monitorTrace->setVisible(true);
        const Vec2 trace = monitorTrace->position();
        // The trace scrolls for the same 3 s after which stopCardiogram() runs, 500 points to the
        // left on a window 768 wide.
        monitorTrace->runAction(
            ZibMoveTo::applyMove(3, trace.x - winSize.width * 500 / 768, trace.y));  // scrolls
        scheduleOnce(&Treatment_View::stopCardiogram, 3);
    }
}

// Rubbing is measured by the patch's opacity, which rises with each move event that finds the
// cotton on it; holding the finger still adds nothing.
void Treatment_View::dragCotton() {
    parkHint();
    cotton->setPosition(touchPoint);
    reorderChild(cotton, 10);
    if (!meets(cotton, antisepticPatch)) {
        return;
    }
    if (antisepticPatch->opacity() == 0) {
        audio().playEffect("cotton rub.m4a", false);  // first contact only
    }
    // From 0 it takes 40 moves of 5 to reach 200, and the 41st goes on to finish the job. The
    // limit also keeps the sum within eight bits: the largest is 195 + 5 = 200.
    if (antisepticPatch->opacity() < 200) {
        antisepticPatch->setOpacity(
            static_cast<std::uint8_t>(antisepticPatch->opacity() + 5));  // rubbed in a little
        return;
    }
    antisepticPatch->setOpacity(255);
    cotton->stopAllActions();
    moveTo(cotton, 0.3f, 241, 142);
    // The syringe's turn starts at once, without a timed completion, while the cotton is still on
    // its way to the tray.
    treatmentStep = kSyringeWaits;
    grey(cotton, 0.5f);
    grey(cottonBottle, 0.5f);
    hintLoop({539, 203}, {523, 476}, 1);
    celebrateAfter(1.5f);
}

void Treatment_View::dragSyringe() {
    parkHint();
    syringeButton->setPosition(ArtCanvas::offWindow());
    syringe->setPosition(touchPoint);
    ZibImage::imageChange(syringe, "injection2.png");
    // The test point lies below the finger, 70 points on a window 1024 high, so the needle and not
    // the barrel has to reach the patch.
    movingHitArea->setPosition(touchPoint.x, touchPoint.y - winSize.height * 70 / 1024);  // the needle's tip
    if (meets(movingHitArea, antisepticPatch)) {
        // Set at the first contact, so that later moves and the lifted finger leave the syringe to
        // the animation below and to injectionComplete().
        treatmentStep = kTreatmentComplete;
        rig->sadExpression();
        ZibImage::imageChange(syringe, "injection.png");
        syringe->setPosition(at(byCharacter(485, 484), byCharacter(410, 435)));
        audio().playEffect("ooohhuu.m4a", false);
        // With the anchor at the middle of the bottom edge, both the tilt and the changes of
        // height below pivot about the needle's end, which stays in place.
        syringe->setAnchorPoint({0.5f, 0});
        syringe->runAction(ZibRotateTo::applyRotate(0.5f, 20));
        // The plunger is pressed twice.
        std::vector<ZibAction> presses{ZibDelayTime::applyDelayTime(0.5f)};
        // Only the height is scaled. Each press is four steps, 0.7, 1.1, 0.7 and 1.0, taking 4 *
        // 0.15 = 0.6 s, and the final 1.0 gives the syringe its normal height back.
        for (float f : {0.7f, 1.1f, 0.7f, 1.0f, 0.7f, 1.1f, 0.7f, 1.0f}) {
            presses.push_back(ZibScaleTo::applyScale(0.15f, scaleX, scaleY * f));
        }
        syringe->runAction(Sequence::create(std::move(presses)));
        scheduleOnce(&Treatment_View::injectionComplete, 1.5f);
    }
}

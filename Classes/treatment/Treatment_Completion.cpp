// How each tool use ends: a tool let go before it was applied goes back to the tray, and each
// success's timed completion puts its tool away, greys it, celebrates, points the hint hand at the
// next tool, sends a finished phase of tools away and calls the next; the last leaves the scene.
#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/treatment/Treatment_View.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

// Looks at the step before letGo() changes it, then tries to put the held tool back. A tool that
// was already applied has moved the step on, to kPouring for instance; letGo() then returns false
// and the expression timer is not restarted here.
void Treatment_View::touchesEnded(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    if (rig->normalState == 1 && treatmentStep != kSpoonWaits) {
        rig->gazeEnd();
    }
    logDebug("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
    if (letGo()) {
        rig->startExpressionTimer();
    }
}

void Treatment_View::closeBottle() {
    // The cap may still be flying off (it takes 1.5 s): that flight ends here, or it would carry
    // the cap away again after it was put back.
    bottleCap->stopAllActions();
    const Vec2 tray = at(409, 212);
    // The cap waits out the 0.5 s that both callers give the bottle for its way to the same tray
    // point, then jumps there in 0.001 s. The two are together again without the cap being seen to
    // travel.
    bottleCap->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(0.5f), ZibMoveTo::applyMove(0.001f, tray.x, tray.y), nullptr}));
    bottleCap->setRotation(0);
}

// Takes design coordinates, which at() converts to this layer's. It does not stop a move already
// running, so callers stop the tool's actions first where one could still be pulling at it.
void Treatment_View::moveTo(Node* tool, float time, float x, float y) {
    const Vec2 p = at(x, y);
    tool->runAction(ZibMoveTo::applyMove(time, p.x, p.y));
}

// Undoes a drag that did not reach its target: each held step goes back to the step in which that
// tool waits, and the tool to its tray place with its tray picture. Returns true only if a tool
// was in hand. A new held step needs a case here as well as in touchesMoved(), or its tool would
// stay where the finger left it.
bool Treatment_View::letGo() {
    switch (treatmentStep) {
        case kBottleHeld:
            treatmentStep = kBottleWaits;
            rig->normalExpression();
            waterBottle->stopAllActions();
            ZibImage::imageChange(waterBottle, "bottle_button.png");
            moveTo(waterBottle, 0.5f, 409, 212);
            closeBottle();
            return true;
        case kGlassHeld:
            treatmentStep = kGlassWaits;
            rig->normalExpression();
            // Glass and water are two sprites that must move as one. Their z-order goes back to 5
            // because dragGlass() raised them to 50.
            for (Sprite* s : {glass, glassWater}) {
                s->stopAllActions();
                moveTo(s, 0.3f, 592, 122);
                reorderChild(s, 5);
            }
            return true;
        case kSpoonHeld:
            treatmentStep = kSpoonWaits;
            rig->normalExpression();
            spoon->stopAllActions();
            ZibImage::imageChange(spoon, "liquid_spoon_blank.png");
            moveTo(spoon, 0.2f, 147, 197);
            spoon->runAction(ZibRotateTo::applyRotate(0.2f, -30));
            reorderChild(spoon, 5);
            return true;
        case kHotWaterBagHeld:
            treatmentStep = kHotWaterBagWaits;
            rig->normalExpression();
            hotWaterBag->stopAllActions();
            ZibImage::imageChange(hotWaterBag, "hotwaterpack_button.png");
            moveTo(hotWaterBag, 0.2f, 398, 140);
            return true;
        case kBreathingGlassHeld:
            treatmentStep = kBreathingGlassWaits;
            breathingGlass->stopAllActions();
            ZibImage::imageChange(breathingGlass, "glass_button.png");
            moveTo(breathingGlass, 0.2f, 633, 143);
            return true;
        case kPumpHeld:
            // The pump goes back to kBreathing, the step that dragBreathingGlass() set, so that
            // step also serves as the one in which the pump waits.
            treatmentStep = kBreathing;
            pump->stopAllActions();
            ZibImage::imageChange(pump, "pump1.png");
            moveTo(pump, 0.2f, 104, 63);
            reorderChild(pump, 5);
            return true;
        case kStethoscopeHeld:
            treatmentStep = kStethoscopeWaits;
            // The stethoscope has one sprite for the tray and one for use. They are swapped by
            // moving one off the window and the other in; the torch and the syringe work the same
            // way.
            stethoscopeInUse->setPosition(ArtCanvas::offWindow());
            stethoscope->setPosition(at(259, 125));
            return true;
        case kTorchHeld:
            treatmentStep = kTorchWaits;
            litTorch->setPosition(ArtCanvas::offWindow());
            torch->setPosition(at(462, 139));
            return true;
        case kSensorHeld:
            treatmentStep = kSensorWaits;
            moveTo(sensor, 0.2f, 673, 66);
            return true;
        case kCottonHeld:
            treatmentStep = kCottonWaits;
            cotton->stopAllActions();
            moveTo(cotton, 0.3f, 241, 142);
            rig->normalExpression();
            return true;
        case kSyringeHeld:
            treatmentStep = kSyringeWaits;
            syringeButton->stopAllActions();
            syringeButton->setPosition(at(515, 128));
            syringe->setPosition(ArtCanvas::offWindow());
            return true;
        default:
            // In the remaining steps either nothing is held or the tool is already applied and its
            // timed completion will put it away, so a lifted finger must leave it alone.
            return false;
    }
}

// --- timed completions ---------------------------------------------------------------------------

void Treatment_View::normalExpression(float) {
    // The float parameter gives this overload the form scheduleOnce() takes; dragHotWaterBag()
    // uses it to end the happy face after 2 s.
    rig->normalExpression();
}

// Runs 1.5 s after the bottle met the glass, just as the water has finished growing. It ends the
// pouring, sends the bottle home and makes the glass the next tool.
void Treatment_View::stopWatering(float) {
    rig->normalExpression();
    hintLoop({588, 276}, {433, 543}, 0.2f);
    treatmentStep = kGlassWaits;
    pouringWater->stopSystem();
    waterBottle->stopAllActions();
    ZibImage::imageChange(waterBottle, "bottle_button.png");
    moveTo(waterBottle, 0.5f, 409, 212);
    // Turns the bottle upright again after the 70 degrees it was tilted by in dragBottle().
    waterBottle->runAction(ZibRotateTo::applyRotate(0.2f, 0));
    closeBottle();
}

// Ends one drink, 2 s after the glass reached the lips. It first prepares another round of pouring
// and drinking, and then replaces that with the end of the phase if enough has been drunk.
void Treatment_View::emptyGlass(float) {
    treatmentStep = kBottleWaits;
    glass->stopAllActions();
    ZibImage::imageChange(glass, "glass.png");
    ZibImage::imageChange(glassWater, "glass_water.png");
    // Ends the draining that dragGlass() started on the water before the sprite is sent back.
    glassWater->stopAllActions();
    moveTo(glass, 0.3f, 592, 122);
    moveTo(glassWater, 0.3f, 592, 122);
    ++glassCount;
    hintLoop({473, 325}, {589, 302}, 0.01f);  // from the bottle to the glass: pour again
    // The count was raised just above, so 1 and 2 ask for another pour and 3 ends the phase. The
    // hint loop and kBottleWaits set above are then replaced.
    if (glassCount > 2) {
        parkHint();
        toParkedRow(phone, 146, 0.5f, 0.8f);
        toParkedRow(waterBottle, 409, 0.8f, 0.5f);
        toParkedRow(bottleCap, 409, 0.8f, 0.5f);
        toParkedRow(glass, 592, 1, 0.8f);
        rig->sadExpression();
        vomitingPopup->runAction(ZibSequence::applySequence(
            {ZibDelayTime::applyDelayTime(0.5f),
             ZibEaseElasticInOut::applyEaseElasticInOut(ZibScaleTo::applyScale(2, s()), 0.1f), nullptr}));
        audio().playEffect("ooohhuu.m4a", false);
        // kDrinking has no case in touchesMoved() or letGo(), so no tool follows the finger while
        // the popup shows.
        treatmentStep = kDrinking;
        grey(waterBottle);
        show_particale();
    }
}

void Treatment_View::stopVomiting(float) {
    // Undoes the hair's drop of the hit expression.
    rig->hair->stopAllActions();
    // The target is counted from where the hair is after its actions are stopped: on a window 1024
    // high, 20 points up.
    const Vec2 up = rig->hair->position() + Vec2{0, winSize.height * 20 / 1024};
    rig->hair->runAction(ZibEaseBounce::applyEaseBounce(ZibMoveTo::applyMove(0.1f, up.x, up.y)));
    // Touches and the hint hand come back together, so the child can act as soon as the hand is
    // seen.
    setTouchEnabled(true);
    hintHand->setVisible(true);
}

// Scheduled for the 3 s that the bag rests on the face. Until it runs the step is kBagOnFace, in
// which the bag can be neither dragged nor let go.
void Treatment_View::stopHotWater(float) {
    treatmentStep = kBreathingGlassWaits;
    grey(hotWaterBag, 0.1f);
    hintLoop({618, 270}, {424, 576}, 0.2f);
}

void Treatment_View::stopBreathing(float) {
    // The breathing loop plays on until it is stopped by the id that dragBreathingGlass() stored.
    stopLoop(breatheSoundId);
    rig->normalExpression();
    // The mist is hidden but its endless animation is not stopped, so making the sprite visible is
    // enough to show it moving again.
    breathingMist->setVisible(false);
    breathingGlass->stopAllActions();
    ZibImage::imageChange(breathingGlass, "glass_button.png");
    moveTo(breathingGlass, 0.2f, 633, 143);
    toParkedRow(spoon, 146, 0.5f, 0.8f);
    toParkedRow(medicineBottle, 146, 0.5f, 0.8f);
    toParkedRow(hotWaterBag, 409, 0.8f, 0.5f);
    toParkedRow(breathingGlass, 592, 1, 0.8f);
    // The step is left at kBreathing, from which the pump is taken up; its tools are called once
    // the old ones have had 1.1 s to leave.
    scheduleOnce(&Treatment_View::thirdPhaseTool, 1.1f);
}

void Treatment_View::stopPumping(float) {
    treatmentStep = kStethoscopeWaits;
    breathingMist->setVisible(false);
    rig->normalExpression();
    // The pulse that dragPump() gave the hand has to end before the new loop starts, or both would
    // move it.
    hintHand->stopAllActions();
    pump->stopAllActions();
    ZibImage::imageChange(pump, "pump1.png");
    moveTo(pump, 1, 104, 63);
    reorderChild(pump, 5);
    hintLoop({238, 170}, {418, 451}, 0.5f);
    grey(pump);
}

void Treatment_View::stopHeartBeating(float) {
    stopLoop(loopSoundId);
    treatmentStep = kTorchWaits;
    heart->stopAllActions();
    // The mirror image of x = 119, where dragStethoscope() brought the box in, so it leaves by the
    // side it came from.
    const Vec2 away = at(-119, 492);
    heartBox->runAction(ZibEaseBounceOut::applyEaseBounceOut(ZibMoveTo::applyMove(1, away.x, away.y)));
    stethoscopeInUse->setPosition(ArtCanvas::offWindow());
    stethoscope->setPosition(at(259, 125));
    hintLoop({461, 211}, {441, 689}, 0.5f);  // from the torch to the eye
    grey(stethoscope);
    show_particale();
}

void Treatment_View::stopTorchring(float) {
    // No drag and no let-go case handles kChestPresses, so a sliding finger moves no tool in this
    // step.
    treatmentStep = kChestPresses;
    litTorch->setPosition(ArtCanvas::offWindow());
    torch->setPosition(at(462, 139));
    moveTo(chestPressHand, 0.5f, 368, 420);  // rises from below
    grey(torch);
    show_particale();
}

void Treatment_View::stopCardiogram(float) {
    // The step is already the cotton's while the old tools leave; fourthPhaseTool follows 1.1 s
    // later.
    treatmentStep = kCottonWaits;
    moveTo(sensor, 0.2f, 673, 66);
    rig->normalExpression();
    toParkedRow(pump, 104, 0, 0.8f);
    toParkedRow(stethoscope, 259, 0.5f, 0.8f);
    toParkedRow(torch, 462, 0.8f, 0.8f);
    toParkedRow(sensor, 673, 1, 0.8f);
    grey(sensor);
    scheduleOnce(&Treatment_View::fourthPhaseTool, 1.1f);
    show_particale();
}

// Follows 1.5 s after the needle touched the patch. dragSyringe() had already set
// kTreatmentComplete, so no drag could start the injection again in between.
void Treatment_View::injectionComplete(float) {
    treatmentStep = kTreatmentComplete;
    syringeButton->stopAllActions();
    syringeButton->setPosition(at(515, 128));
    syringe->setPosition(ArtCanvas::offWindow());
    rig->normalExpression();
    toParkedRow(cottonBottle, 169, 0, 0.8f, Easing::BounceOut);
    toParkedRow(cotton, 241, 0, 0.8f, Easing::BounceOut);
    toParkedRow(syringeButton, 515, 0.5f, 0.8f, Easing::BounceOut);
    grey(syringeButton, 0.5f);
    // Leaves 3 s for the celebration; the scene changes 4.5 s after the needle's touch.
    scheduleOnce(&Treatment_View::changeView, 3);
    show_particale();
}

void Treatment_View::changeView(float) {
    audio().playEffect("feeling better.m4a", false);
    ZibNavigation::presentView(SceneRoute::sceneNamed("Sample_View"), Fade, 1);
}

// Touch begin: the character looks at the finger, the lamp switches, and the tool that is due is
// picked up (dragging takes over) or tapped (the phone, the vomiting, the pump bag, the chest).
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "Classes/kit/ZibString.hpp"
#include "Classes/treatment/Treatment_View.hpp"
#include "engine/audio/AudioEngine.hpp"

using namespace eng;

namespace {

void toolSelected() {
    audio().playEffect("tool selection.m4a", false);
}

}  // namespace

// A tool can be touched while its slide from toTray still runs; ending its actions here keeps that
// move from pulling it away from the finger.
void Treatment_View::pickUp(Node* tool) {
    tool->stopAllActions();
}

// Tests the point stored by touchesBegan, so touchPoint must be set before any call. Just the box
// is consulted, not visibility, which is why the hidden lampHitArea and movingHitArea can still be
// hit.
bool Treatment_View::tapped(const Node* node) const {
    return node->boundingBox().contains(touchPoint);
}

// The ears are not in this list; vomit stops those itself.
void Treatment_View::stopFaceActions() {
    for (Node* part : {static_cast<Node*>(rig->eyeballL), static_cast<Node*>(rig->eyeballR),
                       static_cast<Node*>(rig->hair), static_cast<Node*>(rig->lips)}) {
        part->stopAllActions();
    }
}

Ptr<FiniteTimeAction> Treatment_View::frames(const std::vector<std::string>& files, float delay) {
    Ptr<ZibArray> names = ZibArray::create();
    for (const std::string& file : files) {
        ZibArray::setObject(names.get(), make<ZibStringObject>(file));
    }
    return ZibFrameAnimation::applyFrame(delay, names.get());
}

// Both bounds are included: "cutpump%d.png" with 1 and 2 gives cutpump1.png and cutpump2.png, in
// that order. With first above last the list comes back empty. The pattern must hold exactly one
// conversion for an int.
std::vector<std::string> Treatment_View::numbered(const char* pattern, int first, int last) {
    std::vector<std::string> files;
    for (int n = first; n <= last; ++n) {
        files.emplace_back(ZibString::fetchstring(ZibString::stringWithFormat(pattern, n).get()));
    }
    return files;
}

// Only the first touch of the list counts. At most one case of the switch runs per touch, and
// picking a tool up moves treatmentStep from its waiting value to the held one, so the same tool
// cannot be picked twice.
void Treatment_View::touchesBegan(const TouchList& touches) {
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->location();
    rig->stopExpressionTimer();
    // With another normalState the face's running actions are left alone and the eyes do not
    // follow the finger.
    if (rig->normalState == 1) {
        stopFaceActions();
        rig->gazeBegin(touchPoint);
    }
    // No switching during kVomiting: switchLamp hides and shows the hint hand, which is the thing
    // to tap in that step and is shown and hidden by vomit itself.
    if (tapped(lampHitArea) && treatmentStep != kVomiting) {
        audio().playEffect("Button.m4a", false);
        switchLamp();
    }
    // Read after the switching above, so the touch that lights the lamp ends here, while the one
    // that puts it out goes on to the tool that is due.
    if (lampOn != 0) {
        return;  // while the lamp is lit no tool can be picked or tapped
    }
    switch (treatmentStep) {
        // The step is not advanced here; the tap just opens the dialer.
        case kWaitForPhone:
            if (tapped(phone)) {
                openDialer();
            }
            break;
        case kBottleWaits:
            if (tapped(waterBottle)) {
                // The cap is a separate sprite and gets its own stop in openBottle.
                pickUp(waterBottle);
                openBottle();
                treatmentStep = kBottleHeld;
            }
            break;
        case kGlassWaits:
            if (tapped(glass)) {
                pickUp(glass);
                // The water is a sprite beside the glass, not a child of it, so it has to be
                // stopped separately.
                pickUp(glassWater);
                toolSelected();
                rig->happyExpression();
                treatmentStep = kGlassHeld;
            }
            break;
        case kDrinking:
            if (tapped(vomitingPopup)) {
                startVomiting();
            }
            break;
        case kVomiting:
            // The pulsing hand is itself the target here. It keeps its box while hidden, but vomit
            // turns touches off for that second.
            if (tapped(hintHand)) {
                vomit();
            }
            break;
        case kSpoonWaits:
            if (tapped(spoon)) {
                pickUp(spoon);
                rig->tiredExpression();
                toolSelected();
                rig->sadExpression();
                treatmentStep = kSpoonHeld;
            }
            break;
        case kHotWaterBagWaits:
            if (tapped(hotWaterBag)) {
                pickUp(hotWaterBag);
                rig->blinkingEyeExpression();
                toolSelected();
                treatmentStep = kHotWaterBagHeld;
            }
            break;
        case kBreathingGlassWaits:
            if (tapped(breathingGlass)) {
                pickUp(breathingGlass);
                rig->rightEyeCloseExpression();
                toolSelected();
                treatmentStep = kBreathingGlassHeld;
            }
            break;
        case kBreathing:
            if (tapped(pump)) {
                pickUp(pump);
                toolSelected();
                // At 10 the pump is drawn above the sprites at 5 to 7, such as the glass and the
                // front of the bowl.
                reorderChild(pump, 10);
                rig->happyExpression();
                treatmentStep = kPumpHeld;
            }
            break;
        case kPumping:
            if (tapped(movingHitArea)) {
                squeezePump();
            }
            break;
        case kStethoscopeWaits:
            if (tapped(stethoscope)) {
                pickUp(stethoscope);  // the tray sprite, parked while the one in use follows
                toolSelected();
                treatmentStep = kStethoscopeHeld;
            }
            break;
        case kTorchWaits:
            if (tapped(torch)) {
                pickUp(torch);
                toolSelected();
                treatmentStep = kTorchHeld;
            }
            break;
        case kChestPresses:
            // Called without a hit test, as pressChest does its own.
            pressChest();
            break;
        case kSensorWaits:
            if (tapped(sensor)) {
                pickUp(sensor);
                rig->normalExpression();
                toolSelected();
                treatmentStep = kSensorHeld;
            }
            break;
        case kCottonWaits:
            if (tapped(cotton)) {
                pickUp(cotton);
                // Done whatever normalState is, unlike the stop at the top of this method, so the
                // new expressions start on a face at rest.
                stopFaceActions();
                rig->normalExpression();
                rig->confusedExpression();
                toolSelected();
                treatmentStep = kCottonHeld;
            }
            break;
        case kSyringeWaits:
            if (tapped(syringeButton)) {
                pickUp(syringeButton);
                audio().playEffect("the injection will pain me.m4a", false);
                toolSelected();
                treatmentStep = kSyringeHeld;
            }
            break;
        // The steps with a tool in the hand have no case, so a new touch then changes nothing but
        // the gaze and the lamp.
        default:
            break;
    }
}

// Flips lampOn between 0 and 1. The hint hand is hidden while the lamp is lit, since touchesBegan
// then lets no tool be used, and comes back with the dark.
void Treatment_View::switchLamp() {
    if (lampOn == 0) {
        hintHand->setVisible(false);
        audio().playEffect("lamp on.m4a", false);
        rig->normalExpression();
        rig->closeEyes();  // shut against the light
        ZibImage::imageChange(lamp, "lamp2.png");
        light->setVisible(true);
        light->runAction(ZibFadeIn::applyFadeIn(0.5f));
        // An endless swing, 5 seconds to each side. It would never end by itself, so the other
        // branch stops it before turning the lamp back to 0 degrees.
        lamp->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence(
            {ZibRotateTo::applyRotate(5, 5), ZibRotateTo::applyRotate(5, -5), nullptr})));
        lampGlow->setVisible(true);
        lampOn = 1;
    } else {
        hintHand->setVisible(true);
        rig->normalExpression();
        lampOn = 0;
        ZibImage::imageChange(lamp, "lamp.png");
        lampGlow->setVisible(false);
        light->runAction(ZibFadeOut::applyFadeOut(0.5f));
        lamp->stopAllActions();
        lamp->runAction(ZibRotateTo::applyRotate(0.5f, 0));
    }
}

void Treatment_View::openBottle() {
    rig->RandomExpression();
    toolSelected();
    // Ends the cap's slide into the tray, which would otherwise compete with the move below.
    bottleCap->stopAllActions();
    // The cap flies off and leaves the window.
    const Vec2 away = at(300, -50);
    // Three actions run side by side: the way out takes 1.5 seconds, while the hop of 50 and the
    // half turn are over after 0.5.
    bottleCap->runAction(ZibEaseBackOut::applyAction(ZibMoveTo::applyMove(1.5f, away.x, away.y)));
    bottleCap->runAction(ZibJumpBy::applyJump(0.5f, 0, 0, 50, 1));
    bottleCap->runAction(ZibRotateTo::applyRotate(0.5f, 180));
}

// Sets the step first, so the next touch already goes to vomit. The popup stays for another second
// before it shrinks away.
void Treatment_View::startVomiting() {
    treatmentStep = kVomiting;
    rig->sadExpression();
    toolSelected();
    vomitingPopup->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(1),
         ZibEaseElasticInOut::applyEaseElasticInOut(ZibScaleTo::applyScale(2, 0), 0.1f), nullptr}));
    // The breathing ends and the view zooms in on the face.
    for (Layer* layer : {rig->bodyLayer, rig->headLayer, rig->faceLayer}) {
        layer->stopAllActions();
        const Vec2 p = layer->position();
        // Relative to where each layer stands, so their offsets to one another are kept. On a
        // window 1024 high the shift is 100 down, on one 2048 high it is 200.
        layer->runAction(ZibMoveTo::applyMove(1, p.x, p.y - winSize.height * 100 / 1024));
        layer->runAction(ZibScaleTo::applyScale(1, 1.2f));
    }
    moveTo(vomitBowlBack, 1, 389, 188);
    moveTo(vomitBowlFront, 1, 389, 188);
    // This spot is also the place to tap, since kVomiting tests the hand's box; character 3 needs
    // it 20 higher.
    hintPulseAt(at(428, var_select_char == 3 ? 525 : 505));
}

// Calls 1 to 3 run the first block, the fourth runs both. The order matters on the fourth: the
// recovery has to come last, because it stops the layer actions that the first block has just
// started.
void Treatment_View::vomit() {
    ++vomitCount;
    if (vomitCount <= 4) {
        audio().playEffect("vomiting.m4a", false);
        rig->hitExpression();
        setTouchEnabled(false);  // for a second, until stopVomiting
        scheduleOnce(&Treatment_View::stopVomiting, 1);
        hintHand->stopAllActions();
        hintHand->setVisible(false);
        // The delay is part of the loop, so the hand pulses for 0.6 seconds out of each 1.6. Its
        // first showing falls at about the moment when stopVomiting is due.
        hintHand->runAction(ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
            ZibDelayTime::applyDelayTime(1),
            ZibShow::create(),
            ZibScaleTo::applyScale(0.3f, 0.8f * s()),
            ZibScaleTo::applyScale(0.3f, s()),
            nullptr,
        })));
        Ptr<ParticleSystem> sick = ParticleSystem::create("vomiting_particale.plist");
        sick->setPosition(at(391, 470));
        sick->setScale(scaleX, scaleY);
        addChild(sick, 6);
        // The zoom of the first vomit may still run: it ends on all three layers alike, or the
        // head would stay apart from the body.
        for (Node* n : {static_cast<Node*>(rig->earL), static_cast<Node*>(rig->earR),
                        static_cast<Node*>(rig->headLayer), static_cast<Node*>(rig->faceLayer),
                        static_cast<Node*>(rig->bodyLayer)}) {
            n->stopAllActions();
        }
        for (Layer* layer : {rig->headLayer, rig->faceLayer, rig->bodyLayer}) {
            // Ends at 1.2, the zoom that startVomiting set, so repeated heaves do not add up.
            layer->runAction(ZibSequence::applySequence({ZibScaleTo::applyScale(0.2f, 1.1f),
                                                         ZibScaleTo::applyScale(0.2f, 1.25f),
                                                         ZibScaleTo::applyScale(0.2f, 1.2f), nullptr}));
        }
    }
    if (vomitCount == 4) {
        // The recovery, in the same touch as the fourth vomit.
        audio().playEffect("oh i am not feeling ok.m4a", false);
        treatmentStep = kSpoonWaits;
        rig->normalExpression();
        parkHint();
        stopFaceActions();
        for (Layer* layer : {rig->bodyLayer, rig->headLayer, rig->faceLayer}) {
            // Drops the heave begun above in this same call; left running, it would work against
            // the return to scale 0.8.
            layer->stopAllActions();
            layer->runAction(ZibMoveTo::applyMove(1, 0, 0));
        }
        rig->normalExpression();
        for (Layer* layer : {rig->bodyLayer, rig->headLayer, rig->faceLayer}) {
            layer->runAction(ZibScaleTo::applyScale(1, 0.8f));  // no breathing from now on
        }
        for (Sprite* bowl : {vomitBowlBack, vomitBowlFront}) {
            const Vec2 away = at(968, 188);
            // Waits a second, then slides both halves back to x 968, where buildTools put them.
            bowl->runAction(ZibSequence::applySequence(
                {ZibDelayTime::applyDelayTime(1), ZibMoveTo::applyMove(1, away.x, away.y), nullptr}));
        }
        hintLoop({234, 274}, {421, 598}, 0.01f, true);
        // Just after the layers' return of 1 second has finished.
        scheduleOnce(&Treatment_View::secondPhaseTool, 1.1f);
    }
}

// Each call counts one squeeze. The pump's frames and the mist start together, the mist with 10
// pictures against the pump's 2.
void Treatment_View::squeezePump() {
    audio().playEffect("mouth respiration.m4a", false);
    toolSelected();
    ++pumpCount;
    pump->runAction(frames(numbered("cutpump%d.png", 1, 2), 0.1f));
    breathingMist->setPosition(at(340, 557));
    breathingMist->setVisible(true);
    breathingMist->setFlipX(true);
    // Quick taps would otherwise leave several frame animations running on the mist at once.
    breathingMist->stopAllActions();
    breathingMist->runAction(frames(numbered("breathing_anim_%d.png", 1, 10), 0.05f));
    // Both are due after the same 0.1 seconds. stopPumping is set first, so it runs before the
    // celebration.
    if (pumpCount >= 5) {
        scheduleOnce(&Treatment_View::stopPumping, 0.1f);
        celebrateAfter(0.1f);
    }
}

// A touch beside the hand does not count. The fifth hit changes the step, so the block at the end
// runs once.
void Treatment_View::pressChest() {
    if (tapped(chestPressHand)) {
        loopSoundId = audio().playEffect("aaahhh ahh.m4a", false);
        ++chestPressCount;
        for (Layer* layer : {rig->bodyLayer, rig->headLayer, rig->faceLayer}) {
            // Squashes the height alone, from 0.8 to 0.75 and back; 0.8 is the resting scale that
            // the recovery in vomit left. All three layers get it, so the head stays with the
            // body.
            layer->runAction(ZibSequence::applySequence({ZibScaleTo::applyScale(0.2f, 0.8f, 0.75f),
                                                         ZibScaleTo::applyScale(0.2f, 0.8f, 0.8f), nullptr}));
        }
        chestPressHand->runAction(
            ZibSequence::applySequence({ZibScaleTo::applyScale(0.2f, scaleX, scaleY * 0.8f),
                                        ZibScaleTo::applyScale(0.2f, scaleX, scaleY), nullptr}));
    }
    if (chestPressCount >= 5) {
        treatmentStep = kSensorWaits;
        // A distance of 200 beyond the left edge on a window 768 wide, at the height the hand
        // already has.
        chestPressHand->runAction(ZibMoveTo::applyMove(0.2f, -200 * winSize.width / 768,
                                                       chestPressHand->position().y));  // out to the left
        hintLoop({683, 233}, {409, 471}, 0.5f);
    }
}

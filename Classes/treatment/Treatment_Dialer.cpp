// The emergency call: the phone spins onto the screen, the child dials 9, 1, 1 and presses the
// call key, guided by the hint hand; only the key that is due can be pressed.
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibNavigation.hpp"
#include "Classes/treatment/Treatment_View.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/Log.hpp"

using namespace eng;

void Treatment_View::openDialer() {
    // Once only: a second tap while the phone still spins in would spin it a second time.
    if (dialerOpened) {
        return;
    }
    dialerOpened = true;
    rig->confusedExpression();
    audio().playEffect("tool selection.m4a", false);
    // Growing and spinning are started as separate actions on the same node, so they run side by
    // side: 1 s of scaling against 0.7 s of turning.
    ZibActionEffects::ZibEntryAction(phone, 0.1f, 0, JellyWobble);
    dialerPanel->runAction(ZibScaleTo::applyScale(1, 1.0f));
    // The turns add up to -705 degrees, which leaves the panel 15 degrees from where it started.
    // The backdrop's -1080 are three full turns and leave it unchanged.
    dialerPanel->runAction(ZibSequence::applySequence({ZibRotateBy::applyRotate(0.2f, -360),
                                                       ZibRotateBy::applyRotate(0.3f, -360),
                                                       ZibRotateBy::applyRotate(0.2f, 15), nullptr}));
    darkBackdrop->runAction(ZibScaleTo::applyScale(1, 1.0f));
    darkBackdrop->runAction(ZibSequence::applySequence({ZibRotateBy::applyRotate(0.2f, -360),
                                                        ZibRotateBy::applyRotate(0.3f, -360),
                                                        ZibRotateBy::applyRotate(0.2f, -360), nullptr}));
    hintHand->setScale(0);
    // The parent's position is used because it places the key on the screen; the key's own is
    // relative to that parent. The offsets scale with the window: 20 left and 50 up at 768 by
    // 1024.
    const Vec2 nine = nineKey->parent()->position();
    hintPulseAt({nine.x - winSize.width * 20 / 768, nine.y + winSize.height * 50 / 1024}, true);
}

// Ends at s(), so it suits keys whose resting scale is s().
void Treatment_View::pressPulse(MenuItem* key) {
    key->runAction(ZibSequence::applySequence(
        {ZibScaleTo::applyScale(0.1f, 0.8f * s()), ZibScaleTo::applyScale(0.1f, s()), nullptr}));
}

void Treatment_View::appendToDisplay(const char* characters) {
    display->setString(display->string() + characters);
}

// Enables the given key and disables the other two. With nullptr no key matches and all three are
// disabled, which is how the dialer is locked once the call is made.
void Treatment_View::enableOnlyKey(MenuItem* due) {
    for (MenuItem* key : {nineKey, oneKey, callKey}) {
        key->setEnabled(key == due);
    }
}

// Each accepted key enables its successor, so the order 9, 1, 1, call is kept by the menu items
// themselves and needs no check of the dialled text.
void Treatment_View::dialNumbers(MenuItem* item) {
    logDebug("img ->%d", item->tag());
    switch (item->tag()) {
        case kNineKeyTag: {
            audio().playEffect("9.m4a", false);
            parkHint();
            enableOnlyKey(oneKey);
            appendToDisplay("9");
            pressPulse(nineKey);
            const Vec2 one = oneKey->parent()->position();
            hintPulseAt({one.x - winSize.width * 20 / 768, one.y + winSize.height * 70 / 1024});
            break;
        }
        case kOneKeyTag:
            // Counted before the tests: the first press makes 1, shows "91" and leaves this key
            // enabled; the second makes 2, shows "911" and hands over to the call key. A further
            // press would change nothing but the count.
            ++oneKeyPresses;
            if (oneKeyPresses < 3) {
                audio().playEffect("1.m4a", false);
                enableOnlyKey(oneKey);
                appendToDisplay("1");
                pressPulse(oneKey);
            }
            if (oneKeyPresses == 2) {
                enableOnlyKey(callKey);
                grey(phone);
                const Vec2 call = callKey->parent()->position();
                hintPulseAt({call.x, call.y + winSize.height * 70 / 1024});
            }
            break;
        case kCallKeyTag:
            parkHint();
            audio().playEffect("Ring.m4a", false);
            // All keys are locked for the 3 s of ringing, so closeMobileView() is scheduled once.
            enableOnlyKey(nullptr);
            appendToDisplay("...");
            pressPulse(callKey);
            scheduleOnce(&Treatment_View::closeMobileView, 3);
            break;
        default:
            break;
    }
}

// Ends the call and opens the treatment: the bottle's step begins here, and the hint runs between
// the same points as in emptyGlass(), from the bottle to the glass. The panel has shrunk to
// nothing after 0.5 s, before its 0.7 s of turning are over.
void Treatment_View::closeMobileView(float) {
    treatmentStep = kBottleWaits;
    dialerPanel->runAction(ZibScaleTo::applyScale(0.5f, 0));
    dialerPanel->runAction(ZibSequence::applySequence({ZibRotateBy::applyRotate(0.2f, -360),
                                                       ZibRotateBy::applyRotate(0.3f, -360),
                                                       ZibRotateBy::applyRotate(0.2f, 15), nullptr}));
    darkBackdrop->runAction(ZibScaleTo::applyScale(0.5f, 0));
    darkBackdrop->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(1), ZibRotateBy::applyRotate(0.2f, -360),
         ZibRotateBy::applyRotate(0.3f, -360), ZibRotateBy::applyRotate(0.2f, -360), nullptr}));
    hintLoop({473, 325}, {589, 302}, 0.01f, true);
    show_particale();
}

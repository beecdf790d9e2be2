#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/character/CharacterRig.hpp"
#include "Classes/story/StoryScene.hpp"
#include "engine/actions/Ease.hpp"
#include "engine/render/Label.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Menu.hpp"

/// The treatment: the sick character lies in bed; the child calls the emergency number, then
/// treats it with fourteen tools, one after the other, that rise from below the window into a
/// tray in four phases. When the last tool is done the scene leaves for the food sample.
///
/// The class is written in the files of its parts, each readable on its own:
///   Treatment_View.cpp        the build, the tray's four phases, the hint hand, the celebration
///   Treatment_Dialer.cpp      the emergency call
///   Treatment_Selection.cpp   touch begin: picking a tool, the lamp, the tap-only steps
///   Treatment_Dragging.cpp    touch move: a held tool dragged onto the character
///   Treatment_Completion.cpp  touch end (a tool let go too early) and the timed completions
class Treatment_View : public StoryScene {
public:
    /// What the next touch acts on. Each held step follows the step in which its tool waits.
    enum TreatmentStep {
        kWaitForPhone = 0,  ///< the dialer may be open
        kBottleWaits = 1,
        kBottleHeld = 2,
        kPouring = 3,
        kGlassWaits = 4,
        kGlassHeld = 5,
        kDrinking = 6,  ///< after the third glass: the vomiting popup waits to be tapped
        kVomiting = 7,  ///< the child taps the mouth
        kSpoonWaits = 8,
        kSpoonHeld = 9,
        kHotWaterBagWaits = 10,
        kHotWaterBagHeld = 11,
        kBagOnFace = 100,  ///< no touch does anything
        kBreathingGlassWaits = 12,
        kBreathingGlassHeld = 13,
        kBreathing = 14,  ///< then the pump waits
        kPumpHeld = 15,
        kPumping = 16,  ///< the pump on the nose, its bag squeezed by taps
        kStethoscopeWaits = 17,
        kStethoscopeHeld = 18,
        kListening = 19,
        kTorchWaits = 20,
        kTorchHeld = 21,
        kEyeCheck = 22,
        kChestPresses = 23,  ///< the chest-press hand waits for five presses
        kSensorWaits = 24,
        kSensorHeld = 25,
        kRecording = 26,
        kCottonWaits = 27,
        kCottonHeld = 28,
        kSyringeWaits = 29,
        kSyringeHeld = 30,
        kTreatmentComplete = 31,
    };
    /// The dialer's keys, by tag.
    static constexpr int kPhonePictureTag = 1000, kOneKeyTag = 1001, kNineKeyTag = 1002, kCallKeyTag = 1003;

    static eng::Ptr<eng::Scene> scene();
    bool init();

    void touchesBegan(const eng::TouchList& touches) override;
    void touchesMoved(const eng::TouchList& touches) override;
    void touchesEnded(const eng::TouchList& touches) override;
    /// The looping effects the scene started and has not stopped end with it, whichever way it
    /// is left (home, Back, the Java side's message).
    void onExit() override;

    // --- the tray ---------------------------------------------------------------------------------
    void firstPhaseTool();
    void secondPhaseTool(float);
    void thirdPhaseTool(float);
    void fourthPhaseTool(float);
    /// The celebration: four more star particle systems and "Partical.m4a".
    void show_particale(float = 0);
    /// The celebration `delay` seconds from now; each one asked for comes, however many are due.
    void celebrateAfter(float delay);

    // --- the emergency call -----------------------------------------------------------------------
    /// The keys' callback, by the item's tag.
    void dialNumbers(eng::MenuItem* item);
    /// 3 s after the call: the phone spins away and the water step begins.
    void closeMobileView(float);
    /// The phone in the tray tapped (step 0): the dialer spins onto the screen, once.
    void openDialer();

    // --- timed completions ------------------------------------------------------------------------
    void stopWatering(float);
    void emptyGlass(float);
    void stopVomiting(float);
    void stopHotWater(float);
    void stopBreathing(float);
    void stopPumping(float);
    void stopHeartBeating(float);
    void stopTorchring(float);
    void stopCardiogram(float);
    void injectionComplete(float);
    void changeView(float);
    /// The rig's normal face, as a one-shot timer.
    void normalExpression(float);

    eng::Vec2 touchPoint;  ///< the touch being handled, window points
    eng::Size winSize;
    float scaleX = 0, scaleY = 0;
    TreatmentStep treatmentStep = kWaitForPhone;
    int oneKeyPresses = 0;
    int vomitCount = 0;
    int glassCount = 0;
    int pumpCount = 0;
    int chestPressCount = 0;
    int lampOn = 0;
    unsigned breatheSoundId = 0;
    unsigned loopSoundId = 0;
    bool dialerOpened = false;

    std::unique_ptr<CharacterRig> rig;
    eng::Sprite* monitorBackdrop = nullptr;
    eng::Sprite* monitorTrace = nullptr;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* frontBackdrop = nullptr;
    eng::Sprite* hintHand = nullptr;
    eng::Sprite* phone = nullptr;
    eng::MenuItemImage* darkBackdrop = nullptr;
    eng::Layer* dialerPanel = nullptr;
    eng::MenuItemImage* phonePicture = nullptr;
    eng::MenuItemImage* oneKey = nullptr;
    eng::MenuItemImage* nineKey = nullptr;
    eng::MenuItemImage* callKey = nullptr;
    eng::Label* display = nullptr;
    eng::Sprite* waterBottle = nullptr;
    eng::Sprite* bottleCap = nullptr;
    eng::ParticleSystem* pouringWater = nullptr;
    eng::Sprite* glassWater = nullptr;
    eng::Sprite* glass = nullptr;
    eng::Sprite* vomitingPopup = nullptr;
    eng::Sprite* vomitBowlBack = nullptr;
    eng::Sprite* vomitBowlFront = nullptr;
    eng::Sprite* medicineBottle = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* movingHitArea = nullptr;
    eng::Sprite* hotWaterBag = nullptr;
    eng::Sprite* breathingMist = nullptr;
    eng::Sprite* breathingGlass = nullptr;
    eng::Sprite* pump = nullptr;
    eng::Sprite* stethoscope = nullptr;
    eng::Sprite* stethoscopeInUse = nullptr;
    eng::Sprite* heartBox = nullptr;
    eng::Sprite* heart = nullptr;
    eng::Sprite* torch = nullptr;
    eng::Sprite* litTorch = nullptr;
    eng::Sprite* fingerHand = nullptr;
    eng::Sprite* chestPressHand = nullptr;
    eng::Sprite* sensor = nullptr;
    eng::Sprite* cottonBottle = nullptr;
    eng::Sprite* antisepticPatch = nullptr;
    eng::Sprite* cotton = nullptr;
    eng::Sprite* syringeButton = nullptr;
    eng::Sprite* syringe = nullptr;
    eng::Sprite* light = nullptr;
    eng::Sprite* lamp = nullptr;
    eng::Sprite* lampHanger = nullptr;
    eng::Sprite* lampHitArea = nullptr;
    eng::ParticleSystem* lampGlow = nullptr;

private:
    /// Plays `file` looped and keeps its id until stopLoop() or the scene's end stops it.
    unsigned playLoop(const char* file);
    void stopLoop(unsigned id);
    std::vector<unsigned> loops_;  ///< the looping effects now playing

    // Build (Treatment_View.cpp).
    void buildDialer();
    void buildTools();
    eng::Sprite* addSprite(const char* file, float x, float y, int z = 0);
    /// A one-item menu (no callback unless given) at a design point, added to `parent` at `z`.
    eng::MenuItemImage* addMenuItem(eng::Node* parent, const char* file, float x, float y, int z,
                                    void (Treatment_View::*callback)(eng::MenuItem*) = nullptr);
    /// A design point in window points, with the factors stored at build time.
    eng::Vec2 at(float x, float y) const { return {scaleX * x, scaleY * y}; }
    /// The uniform scale, the mean of the two design factors.
    float s() const { return (scaleX + scaleY) / 2; }

    // The hint hand's vocabulary (Treatment_View.cpp).
    /// Stops what the hand does and places it at `point` (window points), pulsing, after a 1 s
    /// lead when asked.
    void hintPulseAt(eng::Vec2 point, bool lead = false);
    /// The hand taps the tool at design point `a`, glides to `b`, vanishes in `vanish` seconds and
    /// comes back, for ever (after a 1 s lead when asked).
    void hintLoop(eng::Vec2 a, eng::Vec2 b, float vanish, bool lead = false);
    /// Runs the hand's endless hint, after a 1 s lead when asked.
    void runHint(const eng::Ptr<eng::Action>& forever, bool lead);
    /// Stops the hand and moves it far outside the window (it is neither seen nor hit there).
    void parkHint();
    /// A used tool greys (tint-to 1 s → 100, 100, 100) after `delay` seconds.
    static void grey(eng::Node* tool, float delay = 0);
    /// A tool rises into the tray: after `delay`, move-to `duration` → design point, eased back-in-out.
    void toTray(eng::Node* tool, float x, float y, float delay, float duration);
    /// A tool leaves for the parked row at design y = −300 (x given): after `delay`, move-to
    /// `duration`, eased bounce-in-out unless another curve is given.
    void toParkedRow(eng::Node* tool, float x, float delay, float duration,
                     eng::Easing curve = eng::Easing::BounceInOut);
    /// move-to `time` → design point.
    void moveTo(eng::Node* tool, float time, float x, float y);
    /// The press pulse of a dialer key.
    void pressPulse(eng::MenuItem* key);
    /// Appends to the dialer's display.
    void appendToDisplay(const char* characters);
    /// Of the three keys only `due` (none when null) can be pressed.
    void enableOnlyKey(eng::MenuItem* due);

    // Touch begin (Treatment_Selection.cpp).
    /// A tool taken by the finger: whatever still moved it (its rise into the tray, its way back
    /// after a let-go) ends, or it would fight the finger and the tool's use.
    static void pickUp(eng::Node* tool);
    /// The touch is on the node's bounding box (a node of scale 0 has none).
    bool tapped(const eng::Node* node) const;
    /// Stops the eyeballs, hair and lips (before the gaze or an expression takes them over).
    void stopFaceActions();
    void switchLamp();
    void openBottle();
    void startVomiting();
    void vomit();
    void squeezePump();
    void pressChest();
    /// A frame animation of whole images, `delay` seconds a frame, played once.
    static eng::Ptr<eng::FiniteTimeAction> frames(const std::vector<std::string>& files, float delay);
    /// The file names the pattern (one %d) gives for first … last.
    static std::vector<std::string> numbered(const char* pattern, int first, int last);

    // Touch move (Treatment_Dragging.cpp).
    /// The node's box in this layer's space, after all the transforms between (the rig's layers).
    eng::Rect boxHere(const eng::Node* node) const;
    /// The tool's box meets the target's, both where they are seen (in this layer's space).
    bool meets(const eng::Node* tool, const eng::Node* target) const;
    void dragBottle();
    void dragGlass();
    void dragSpoon();
    void dragHotWaterBag();
    void dragBreathingGlass();
    void dragPump();
    void dragStethoscope();
    void dragTorch();
    void dragSensor();
    void dragCotton();
    void dragSyringe();

    // Touch end (Treatment_Completion.cpp).
    /// A held tool let go before it was applied goes back to the tray and its step waits again;
    /// false when no tool was held.
    bool letGo();
    /// The cap back on the bottle (0.5 s later), upright.
    void closeBottle();
};

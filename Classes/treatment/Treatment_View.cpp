// The treatment scene's build, its tray of tools in four phases, the hint hand and the celebration.
#include "Classes/treatment/Treatment_View.hpp"

#include <algorithm>

#include "Classes/kit/ArtCanvas.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/kit/ZibActions.hpp"
#include "Classes/kit/ZibImage.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

Ptr<Scene> Treatment_View::scene() {
    return sceneWith<Treatment_View>();
}

// The window size and the scales come first, as the building below reads them. Sprites at the same
// z-order are drawn in the order they are added, so the monitor lies behind the backdrop and the
// character between the backdrop and its front part.
bool Treatment_View::init() {
    beginStory("TreatmentView");
    treatmentStep = kWaitForPhone;
    winSize = Director::instance().winSize();
    scaleX = ArtCanvas::sx();
    scaleY = ArtCanvas::sy();
    audio().stopAllEffects();

    monitorBackdrop = addSprite("treatment_view_bg1_ecg.png", 566, 922);
    monitorTrace = addSprite("ecg_line.png", 600, 912);
    // Anchored at its left end, so 600 is where the trace begins rather than its middle.
    monitorTrace->setAnchorPoint({0, 0.5f});
    backdrop = addSprite("treatment_view_bg1.png", 384, 512);
    rig = std::make_unique<CharacterRig>(CharacterRig::Scene::Treatment, var_select_char);
    rig->createLayers(this);  // scale 0.8, breathing to 0.808
    frontBackdrop = addSprite("treatment_view_bg2.png", 384, 512);

    audio().playEffect("need to call 911.m4a", false);

    // The z-order keeps the hand above the dialer, which lies at 20000.
    hintHand = addSprite("hand.png", 234, 274, 200002);
    // Starts from nothing: the first pulse grows it to 0.8 of its size and then to the full one.
    hintHand->setScale(0);
    hintPulseAt(hintHand->position());
    // Tools are built at y -300, below the window, and slide up when their phase begins.
    phone = addSprite("mobile_button.png", 146, -300, 5);
    buildDialer();

    waterBottle = addSprite("bottle_button.png", 409, -300, 7);
    bottleCap = addSprite("bottel_top.png", 409, -300, 7);
    Ptr<ParticleSystem> water = ParticleSystem::create("water_pouring_toglass_particale.plist");
    water->setPosition(at(584, 289));
    water->setScale(scaleX, scaleY);
    // Keeps the water from pouring as soon as the scene opens.
    water->stopSystem();
    // A plain pointer; the scene owns the system once it is added as a child.
    pouringWater = water.get();
    addChild(water, 6);
    glassWater = addSprite("glass_water.png", 592, 122, 5);
    // Height 0 with the same anchor as the glass, near the bottom, so that raising the vertical
    // scale fills it upwards.
    glassWater->setScale(scaleX * 0.6f, 0);  // the glass is empty
    glassWater->setAnchorPoint({0.55f, 0.1f});
    glass = addSprite("glassbutton.png", 592, -300, 5);
    glass->setAnchorPoint({0.55f, 0.1f});
    // Called directly, while the later phases have the signature of a timer callback.
    firstPhaseTool();

    buildTools();

    addPanelAndCharacter(1000, *rig);
    applySoundState();
    finishStory();
    return true;
}

// Looped sounds do not end by themselves, so those still in loops_ are stopped before the scene
// goes.
void Treatment_View::onExit() {
    for (unsigned id : loops_) {
        audio().stopEffect(id);
    }
    loops_.clear();
    StoryScene::onExit();
}

// Starts an endless sound and remembers its id. A loop started without this method would not be
// stopped by onExit.
unsigned Treatment_View::playLoop(const char* file) {
    const unsigned id = audio().playEffect(file, true);
    loops_.push_back(id);
    return id;
}

// Takes the id out of the list as well, so onExit does not stop it a second time. An id that is
// not in the list leaves it unchanged.
void Treatment_View::stopLoop(unsigned id) {
    audio().stopEffect(id);
    loops_.erase(std::remove(loops_.begin(), loops_.end(), id), loops_.end());
}

Sprite* Treatment_View::addSprite(const char* file, float x, float y, int z) {
    return ArtCanvas::addSprite(this, file, at(x, y), z);
}

// Wraps one item in a menu of its own. The menu carries the position and the item sits at 0, 0
// inside it, so scaling the item later keeps it on its spot. Without a callback the item is just a
// picture that can take touches. The pointer returned stays valid while the parent holds the menu.
MenuItemImage* Treatment_View::addMenuItem(Node* parent, const char* file, float x, float y, int z,
                                           void (Treatment_View::*callback)(MenuItem*)) {
    Ptr<MenuItemImage> item = MenuItemImage::create(file, file);
    if (callback) {
        item->setTarget(this, callback);
    }
    item->setScale(scaleX, scaleY);
    Ptr<Menu> menu = Menu::create({item});
    menu->setPosition(at(x, y));
    item->setPosition(0, 0);
    parent->addChild(menu, z);
    return item.get();
}

void Treatment_View::buildDialer() {
    // The backdrop's menu lies under the panel's key menus (added later at the same z-order, so
    // drawn above it and asked first): grown to full size it swallows every touch but the keys'.
    darkBackdrop = addMenuItem(this, "bg_dark.png", 384, 512, 20000);
    darkBackdrop->setScale(0, 0);
    dialerPanel = ZibLayer::layerAdd(this);
    reorderChild(dialerPanel, 20000);
    // At scale 0 the whole panel is out of sight, keys and display included, until it is opened.
    dialerPanel->setScale(0);
    phonePicture = addMenuItem(dialerPanel, "mobile_use.png", 384, 512, 20000);
    phonePicture->setTag(kPhonePictureTag);
    // The three keys share dialNumbers, so each carries its own tag to be told apart.
    oneKey = addMenuItem(dialerPanel, "no_1.png", 305, 322, 20000, &Treatment_View::dialNumbers);
    oneKey->setTag(kOneKeyTag);
    // The 1 and the call key start disabled, which leaves 9 as the first key that can be pressed.
    oneKey->setEnabled(false);
    nineKey = addMenuItem(dialerPanel, "no_9.png", 428, 235, 20000, &Treatment_View::dialNumbers);
    nineKey->setTag(kNineKeyTag);
    callKey = addMenuItem(dialerPanel, "call.png", 298, 387, 20000, &Treatment_View::dialNumbers);
    callKey->setTag(kCallKeyTag);
    callKey->setEnabled(false);
    Ptr<Label> text = Label::create("", "verdana", 60);
    text->setColor({0, 0, 0});
    text->setPosition(winSize.width * 390 / 768, winSize.height * 575 / 1024);
    text->setScale(scaleX, scaleY);
    // Owned by the panel, to which it is added next.
    display = text.get();
    dialerPanel->addChild(text, 20000);
}

// What is built here starts outside the window, invisible or at scale 0, apart from the patch,
// which is fully transparent. Sprites without a z-order of their own stack in the order of these
// lines, so moving a line can change what covers what.
void Treatment_View::buildTools() {
    vomitingPopup = addSprite("vomitin_popup.png", 585, 641);
    vomitingPopup->setScale(0, 0);
    vomitingPopup->setAnchorPoint({0.1f, 0.1f});
    vomitBowlBack = addSprite("vomitin_box1.png", 968, 188);
    // The bowl is in two halves, so that the particles vomit adds at 6 pass behind this front one
    // at 7.
    vomitBowlFront = addSprite("vomitin_box2.png", 968, 188, 7);
    medicineBottle = addSprite("liquid_bottle.png", 142, -300);
    spoon = addSprite("liquid_spoon_blank.png", 147, -300);
    spoon->setRotation(-30);
    spoon->setAnchorPoint({0.7f, 0.8f});
    movingHitArea = addSprite("Intersect.png", 210, 155, 5);
    // Never meant to be seen: tapped reads its box while the pump is squeezed.
    movingHitArea->setVisible(false);
    movingHitArea->setAnchorPoint({0.7f, 0.6f});
    hotWaterBag = addSprite("hotwaterpack_button.png", 398, -300);
    breathingMist = addSprite("breathing_anim_1.png", 405, 563);
    breathingMist->setScale(s());
    breathingMist->setVisible(false);
    breathingGlass = addSprite("glass_button.png", 633, -300);
    breathingGlass->setScale(s());
    pump = addSprite("pump1.png", 104, -300);
    pump->setAnchorPoint({0.2f, 0.8f});
    stethoscope = addSprite("stethoscope_button.png", 259, -300);
    // Built at the tray sprite's starting place, but thirdPhaseTool does not bring it up; it stays
    // below the window until it is put to use. The lit torch is handled alike.
    stethoscopeInUse = addSprite("newstethoscope_use.png", 259, -300);
    stethoscopeInUse->setAnchorPoint({0.81f, 0.95f});
    heartBox = addSprite("heartbox.png", -119, 492);
    Ptr<Sprite> beat = Sprite::create("heartonbox.png");
    // In the box's own coordinates: half its size is its centre, and as a child the heart travels
    // with it.
    beat->setPosition(heartBox->contentSize().width / 2, heartBox->contentSize().height / 2);
    heart = beat.get();
    heartBox->addChild(beat);
    torch = addSprite("torch_button.png", 462, -300);
    litTorch = addSprite("torch_1.png", 462, -300);
    fingerHand = addSprite("hand_finger1.png", 916, 637);
    chestPressHand = addSprite("hand_breathing.png", 368, -300);
    sensor = addSprite("ecg.png", 663, -300);
    sensor->setAnchorPoint({0.5f, 0.85f});
    cottonBottle = addSprite("cotton_bottle.png", 169, -300);
    // Already in its final place, with the height depending on the character, and merely made
    // transparent.
    antisepticPatch = addSprite("tincher.png", 485, var_select_char == 3 ? 434 : 410);
    antisepticPatch->setOpacity(0);
    cotton = addSprite("cotton.png", 241, -300);
    syringeButton = addSprite("injection_button.png", 515, -300);
    syringe = addSprite("injection.png", 5454, 162);  // off to the right
    light = addSprite("light_bg.png", 384, 512, 100);
    light->setVisible(false);
    // Brings the opacity down to nothing while it is hidden, so the first fade in switchLamp
    // starts from dark.
    light->runAction(ZibFadeOut::applyFadeOut(0.001f));
    lamp = addSprite("lamp.png", 352, 1100, 101);
    // Anchored at the top, so the lamp swings around the point it hangs from.
    lamp->setAnchorPoint({0.5f, 1});
    lampHanger = addSprite("hanger.png", 154, 1200, 101);
    lampHanger->setAnchorPoint({0.5f, 1});
    const Vec2 hung = lampHanger->position();
    // In window units: 10 on a window 1024 high. The hanger moves between 10 below and 10 above
    // its place, 0.8 seconds each way.
    const float bob = winSize.height * 10 / 1024;
    lampHanger->runAction(ZibRepeatForever::applyRepeatForever(
        ZibSequence::applySequence({ZibMoveTo::applyMove(0.8f, hung.x, hung.y - bob),
                                    ZibMoveTo::applyMove(0.8f, hung.x, hung.y + bob), nullptr})));
    // A fixed, enlarged target apart from the lamp's picture, so the lamp's swing does not shift
    // the place to tap.
    lampHitArea = addSprite("Intersect.png", 213, 851);
    lampHitArea->setScale(scaleX * 2.5f, scaleY * 2.5f);
    lampHitArea->setVisible(false);
    Ptr<ParticleSystem> glow = ParticleSystem::create("all_puzzles_fullscreen.plist");
    glow->setPosition(winSize.width / 2, winSize.height / 2);
    glow->setScale(scaleX, scaleY);
    glow->setVisible(false);
    lampGlow = glow.get();
    addChild(glow, 102);
}

// --- the tray ------------------------------------------------------------------------------------

void Treatment_View::toTray(Node* tool, float x, float y, float delay, float duration) {
    const Vec2 p = at(x, y);
    tool->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(delay),
         ZibEaseBackInOut::applyAction(ZibMoveTo::applyMove(duration, p.x, p.y)), nullptr}));
}

// Moves to y -300, the height at which the tools were built, so they end up out of sight again.
// The caller picks the easing.
void Treatment_View::toParkedRow(Node* tool, float x, float delay, float duration, Easing curve) {
    const Vec2 p = at(x, -300);
    tool->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(delay),
         EaseAction::create(ZibMoveTo::applyMove(duration, p.x, p.y), curve), nullptr}));
}

void Treatment_View::firstPhaseTool() {
    toTray(phone, 146, 187, 0, 0.8f);
    toTray(waterBottle, 409, 212, 0.8f, 0.5f);
    // The same numbers as for the bottle, so the two sprites rise as one; they have to be changed
    // together.
    toTray(bottleCap, 409, 212, 0.8f, 0.5f);
    // Ends exactly where init placed the water, which has been waiting there at height 0.
    toTray(glass, 592, 122, 1, 0.8f);
}

// The bottle and its spoon rise together. The breathing glass lands last, 1.8 seconds after the
// call.
void Treatment_View::secondPhaseTool(float) {
    toTray(medicineBottle, 142, 168, 0, 0.8f);
    toTray(spoon, 147, 197, 0, 0.8f);
    toTray(hotWaterBag, 398, 140, 0.8f, 0.5f);
    toTray(breathingGlass, 633, 143, 1, 0.8f);
}

void Treatment_View::thirdPhaseTool(float) {
    toTray(pump, 104, 63, 0, 0.8f);
    toTray(stethoscope, 259, 125, 0.5f, 0.8f);
    toTray(torch, 462, 139, 0.8f, 0.8f);
    toTray(sensor, 673, 66, 1, 0.8f);
    hintLoop({130, 272}, {421, 598}, 0.01f);
}

void Treatment_View::fourthPhaseTool(float) {
    toTray(cottonBottle, 169, 162, 0, 0.8f);
    toTray(cotton, 241, 142, 0, 0.8f);
    toTray(syringeButton, 515, 128, 0.5f, 0.8f);
    // Here the hand takes a full second to shrink at the far end, against 0.01 in the third phase.
    hintLoop({277, 203}, {523, 476}, 1);
}

// --- the hint hand -------------------------------------------------------------------------------

void Treatment_View::hintPulseAt(Vec2 point, bool lead) {
    hintHand->stopAllActions();
    hintHand->setPosition(point);
    ZibAction pulse = ZibSequence::applySequence(
        {ZibScaleTo::applyScale(0.3f, 0.8f * s()), ZibScaleTo::applyScale(0.3f, s()), nullptr});
    Ptr<Action> forever = ZibRepeatForever::applyRepeatForever(pulse);
    runHint(forever, lead);
}

// The hand pulses at a, moves to b, shrinks to nothing there and returns unseen, to grow again at
// a. One round takes 1.6 seconds plus vanish, so 2.6 with a vanish of 1. Both points are in design
// units.
void Treatment_View::hintLoop(Vec2 a, Vec2 b, float vanish, bool lead) {
    // One loop at a time: whatever the hand did before ends here.
    hintHand->stopAllActions();
    const Vec2 from = at(a.x, a.y), to = at(b.x, b.y);
    hintHand->setPosition(from);
    Ptr<Action> forever = ZibRepeatForever::applyRepeatForever(ZibSequence::applySequence({
        ZibScaleTo::applyScale(0.3f, 0.8f * s()),
        ZibScaleTo::applyScale(0.3f, s()),
        ZibMoveTo::applyMove(0.5f, to.x, to.y),
        ZibScaleTo::applyScale(vanish, 0),
        ZibMoveTo::applyMove(0.5f, from.x, from.y),
        nullptr,
    }));
    runHint(forever, lead);
}

// With a lead the loop starts a second later, though the callers have already placed the hand.
// Calling stopAllActions on the hand in that second also cancels the start.
void Treatment_View::runHint(const Ptr<Action>& forever, bool lead) {
    if (!lead) {
        hintHand->runAction(forever);
        return;
    }
    // A repeat-forever cannot end a sequence: the lead is a delay that then starts it.
    hintHand->runAction(ZibSequence::applySequence(
        {ZibDelayTime::applyDelayTime(1),
         CallFunc::create([hand = hintHand, forever] { hand->runAction(forever); }), nullptr}));
}

void Treatment_View::parkHint() {
    hintHand->stopAllActions();
    hintHand->setPosition(ArtCanvas::offWindow());
}

// Darkens to 100 on each colour channel over a second. A delay of 0 or less starts the tint at
// once.
void Treatment_View::grey(Node* tool, float delay) {
    ZibAction tint = TintTo::create(1, 100, 100, 100);
    tool->runAction(
        delay > 0 ? ZibSequence::applySequence({ZibDelayTime::applyDelayTime(delay), tint, nullptr}) : tint);
}

// --- the celebration -----------------------------------------------------------------------------

namespace {
/// One celebration that is due: a timer of its own, since scheduling the scene's selector again
/// would replace one still waiting. A timer (not an action) keeps it in line with the scene's own
/// timers of the same moment, in the order they were set.
class DueCelebration : public Node {
public:
    explicit DueCelebration(Treatment_View* scene) : scene_(scene) {}
    void fire(float) {
        // Leaving the parent may drop the last reference to this node, and scene_ is still read
        // after that; keep holds the node until the method returns.
        Ptr<Node> keep(this);
        removeFromParent();
        scene_->show_particale();
    }

private:
    Treatment_View* scene_;
};
}  // namespace

// The node must be a child of the scene for its timer to run. Every call adds a new one, so
// several celebrations can wait at the same time.
void Treatment_View::celebrateAfter(float delay) {
    Ptr<DueCelebration> due = make<DueCelebration>(this);
    addChild(due);
    due->scheduleOnce(&DueCelebration::fire, delay);
}

void Treatment_View::show_particale(float) {
    audio().playEffect("Partical.m4a", false);
    const struct {
        const char* file;
        float x, y;
    } systems[] = {
        {"side_star_particale.plist", 784, 611},
        {"white_right_side_particale.plist", -49, 467},
        {"right_side_pink_particale.plist", -49, 867},
        {"pink_left_side_particale.plist", 784, 211},
    };
    // The four sources sit just outside a design 768 wide, two at x -49 and two at 784, and are
    // drawn above the lamp and its glow.
    for (const auto& p : systems) {
        Ptr<ParticleSystem> stars = ParticleSystem::create(p.file);
        stars->setRotation(-360);
        stars->setScale(scaleX, scaleY);
        stars->setPosition(at(p.x, p.y));
        addChild(stars, 200);
    }
}

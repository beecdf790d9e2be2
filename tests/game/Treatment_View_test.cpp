/*
 * Plays the treatment scene with simulated touches and checks its step machine, the places of its
 * tools, its sounds and the scene it leaves for. A fixture builds the scene, turns nodes or drawn
 * pixels into window points to touch, and moves time on in fixed amounts, so the waits in the
 * tests mirror the scene's own delays. Some tests write the step or call a completion method
 * directly to reach one state quickly. Others go through one scripted play that starts with the
 * phone call and can stop at a chosen step. The parameterised suites reuse that play for both
 * characters, for tools resting on the child and for leaving while a sound loops.
 */
#include "Classes/treatment/Treatment_View.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/MenuPanel.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/render/Image.hpp"
#include "engine/storage/FileUtils.hpp"
#include "tests/game/DesignPoints.hpp"
#include "tests/game/DrawnPixels.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::at;
using game::test::design;
using game::test::drawn;
using game::test::GameTest;
using game::test::kMean;
using game::test::kSy;
using game::test::picture;
using game::test::seenOnA16To9Phone;
using game::test::seenPixel;
using Step = Treatment_View::TreatmentStep;

// A tool in use is swapped with its tray sprite by sending the idle one far away. The window is
// 320 by 480 points, so either coordinate beyond 10000 proves the node is out of sight without
// tying the tests to one parking place.
bool parked(const eng::Node* node) {
    return node->position().x > 10000 || node->position().y > 10000;
}

// Shared fixture: a test calls build() first, since the helpers that read the scene go through
// view, which is null until then. Positions passed to touch are window points, while expected
// places are written in design units and converted by design or at.
class TreatmentTest : public GameTest {
protected:
    // The character and the sound switch are globals that outlive a single test, so they are set
    // again here. A test that ran earlier can then not change which child appears or whether
    // effects are played.
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        var_select_char = 2;
        sound_On_Off = 1;
    }
    // The character is chosen before the scene is created because the layout depends on it: the
    // patch stands at height 410 for character 2 and 434 for character 3. playTreatment reads the
    // same global later to pick its expected places.
    void build(int character = 2) {
        var_select_char = character;
        view = runScene<Treatment_View>();
    }
    /// A node's box where the child sees it, in window points.
    static eng::Rect seen(const eng::Node* node) {
        // boundingBox is given in the parent's coordinates, so the parent's transform carries it
        // to the window. The node's own transform would apply its position, turn and scale a
        // second time. The node must have a parent.
        return node->parent()->nodeToWorldTransform().apply(node->boundingBox());
    }
    /// Touches the centre of a node as the child sees it.
    void press(host::TouchPhase phase, const eng::Node* node) {
        const eng::Vec2 c = centreOf(node);
        touch(phase, c.x, c.y);
    }
    // The centre is worked out again for the release, so if the press moves or scales the node the
    // finger still comes up on it.
    void tap(const eng::Node* node) {
        press(kDown, node);
        press(kUp, node);
    }
    // Takes design units, unlike touch, which wants window points.
    void finger(host::TouchPhase phase, float x, float y) {
        const eng::Vec2 p = design(x, y);
        touch(phase, p.x, p.y);
    }
    /// The dialer opened and played through, and spun away: the step machine waits for the bottle.
    void call() {
        // The first wait lets the phone rise into the tray and the second lets the dialer finish
        // spinning in; a tap before either would miss its target.
        advance(1.5);
        tap(view->phone);
        advance(1.2);
        // The 1 key stands twice because 911 needs it twice. Only the key that is due reacts, so
        // this order is the one that works.
        for (eng::MenuItem* key : {view->nineKey, view->oneKey, view->oneKey, view->callKey}) {
            tap(key);
            advance(0.3);
        }
        // The step changes about 3 s after the call key. With the 0.3 s already waited in the loop
        // this makes 3.9 s, which leaves 0.9 s for the dialer to spin away and uncover the tray.
        advance(3.6);
    }
    /// The centre of a node where the child sees it, in window points.
    static eng::Vec2 centreOf(const eng::Node* node) { return {seen(node).midX(), seen(node).midY()}; }
    /// The finger takes the node where it is seen (the middle of its box) and moves in eight steps
    /// to `to` (window points), then lets go.
    void drag(const eng::Node* node, eng::Vec2 to) { drag(centreOf(node), to); }
    // Counts the recorded audio events that name this file, from the start of the recording. Tests
    // therefore compare totals: a sound heard once earlier still counts as 1 later on.
    std::size_t sounds(const char* file) { return count("audio", "file", file); }
    std::size_t starSystems() {
        std::size_t n = 0;
        for (const auto& child : view->children()) {
            // The comparison adds 1 or 0. Each celebration adds four such systems directly to the
            // scene at order 200, so the tests expect multiples of four.
            n += child->typeName() == "ParticleSystem" && child->zOrder() == 200;
        }
        return n;
    }
    // Used-up tools are tinted to exactly this colour, which is how the tests tell a finished tool
    // in the tray from a fresh one.
    bool grey(const eng::Node* node) { return node->color() == eng::Color3B{100, 100, 100}; }

    /// Where the finger finds the sprite: of its drawn (opaque) pixels that show inside the window,
    /// the one nearest the middle of what shows of its box. A tall picture may reach far out of it.
    static eng::Vec2 drawnPoint(const eng::Sprite* sprite) {
        // The picture on show at this moment is read, so the answer follows the sprite's current
        // frame.
        const eng::Image image = picture(sprite->imageName());
        const eng::Rect box = seen(sprite);
        // The box is cut to the 320 by 480 window first. A box from x = 200 to 500 shows only 200
        // to 320, so the search aims at 260 and not at 350, which no finger could reach.
        const float x0 = std::max(box.minX(), 0.0f), x1 = std::min(box.maxX(), 320.0f);
        const float y0 = std::max(box.minY(), 0.0f), y1 = std::min(box.maxY(), 480.0f);
        const eng::Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
        eng::Vec2 best = middle;
        // Larger than any distance in the window, so it also serves as the sign that no pixel was
        // found: it is unchanged at the end only if nothing opaque shows.
        float nearest = 1e9f;
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                if (!drawn(image, column, row)) {
                    continue;
                }
                // The pixel is carried through the sprite's place in the window before it is
                // measured, so the nearest one is chosen as the finger meets it and not as it lies
                // in the file.
                const eng::Vec2 p = seenPixel(sprite, image, column, row);
                const float d = (p - middle).length();
                if (p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 480 && d < nearest) {
                    nearest = d;
                    best = p;
                }
            }
        }
        EXPECT_LT(nearest, 1e9f) << sprite->imageName() << " shows nothing inside the window";
        return best;
    }
    /// The middle of the part in which two frames of the sprite differ, where it is seen.
    static eng::Vec2 changedPart(const eng::Sprite* sprite, const char* one, const char* other) {
        // Both frames must have the same size, because one index, computed from the second
        // picture's width, reads both pixel arrays.
        const eng::Image a = picture(one), b = picture(other);
        eng::Vec2 sum;
        int n = 0;
        for (int row = 0; row < b.height; ++row) {
            for (int column = 0; column < b.width; ++column) {
                // Four bytes a pixel, row after row: in a picture 100 wide, row 2 and column 3
                // start at (2 * 100 + 3) * 4 = 812.
                const std::size_t i = (static_cast<std::size_t>(row) * b.width + column) * 4;
                // All four channels are compared, so a pixel that merely turns from clear to
                // opaque counts as changed too.
                if (!std::equal(&b.rgba[i], &b.rgba[i] + 4, &a.rgba[i])) {
                    sum = sum + seenPixel(sprite, b, column, row);
                    ++n;
                }
            }
        }
        EXPECT_GT(n, 0) << one << " and " << other << " are the same picture";
        // The mean of the changed pixels' places. With identical frames there is nothing to
        // average, so the division is skipped and the failed expectation above reports it.
        return n ? sum * (1.0f / n) : sum;
    }
    /// The middle of the part of the pump's picture that a squeeze changes (its bag), where it is seen.
    eng::Vec2 pumpBag() const { return changedPart(view->pump, "cutpump1.png", "cutpump2.png"); }
    /// The middle of the medicine in the spoon's bowl, where it is seen.
    eng::Vec2 medicine() const {
        return changedPart(view->spoon, "liquid_spoon_blank.png", "spoon_liquid_1.png");
    }
    /// The finger takes the sprite where it is drawn and moves it in eight steps to `to`.
    void dragDrawn(const eng::Sprite* sprite, eng::Vec2 to) { drag(drawnPoint(sprite), to); }
    // The move is cut into eighths with a frame after each, so the scene meets the finger on its
    // way and not just at the end. From x = 100 to x = 180 the moves land on 110, 120 and so on up
    // to 180. The last move is already at the target, so a tool that acts on contact has done so
    // before the release.
    void drag(eng::Vec2 from, eng::Vec2 to) {
        touch(kDown, from.x, from.y);
        for (int k = 1; k <= 8; ++k) {
            const eng::Vec2 p = from + (to - from) * (k / 8.0f);
            touch(kMove, p.x, p.y);
            frames(1);
        }
        touch(kUp, to.x, to.y);
    }
    /// The looping effects started and not stopped since (by their id or all at once).
    std::vector<std::string> loopsPlaying() {
        // The recorded events are replayed in order, and what is left at the end is still
        // sounding. Each entry keeps its id beside its file, because stopping names the id and the
        // same file may be started more than once.
        std::vector<std::pair<std::int64_t, std::string>> playing;
        for (const auto& e : recorder().ofKind("audio")) {
            const std::string op = e.field("op").asString();
            // Effects that play once end by themselves and would look like sounds nobody stopped,
            // so they are left out.
            if (op == "playEffect" && e.field("loop").asBool()) {
                playing.emplace_back(e.field("id").asInt(), e.field("file").asString());
            } else if (op == "stopEffect") {
                std::erase_if(playing, [&](const auto& p) { return p.first == e.field("id").asInt(); });
            } else if (op == "stopAllEffects") {
                playing.clear();
            }
        }
        std::vector<std::string> files;
        for (const auto& p : playing) {
            files.push_back(p.second);
        }
        return files;
    }
    // Options of a scripted play; the defaults give a calm play through to the injection.
    struct Play {
        /// Each tool is first taken and let go on its way, and taken again at once while it moves
        /// back; the next tool is taken before the celebration of the last one is due.
        bool hurried = false;
        /// The play stops when the treatment reaches this step.
        Step until = Treatment_View::kTreatmentComplete;
    };
    /// The treatment played by the finger from the call on, tool by tool, as far as `play.until`.
    void playTreatment(Play play);

    // Set by build and used by the tests to read and sometimes force the scene's state. The
    // fixture never deletes it.
    Treatment_View* view = nullptr;
};

// Samples the opening at 0.7 s, 1.2 s and 2.2 s: first the phone alone is moving, then all three
// are, and at last they rest in the tray. The rest of the test records the state that later phases
// start from.
TEST_F(TreatmentTest, OnlyThePhoneTheBottleWithItsCapAndTheGlassRiseIntoTheTrayInTurn) {
    build();
    EXPECT_EQ(view->treatmentStep, Treatment_View::kWaitForPhone);
    EXPECT_EQ(count("audio", "file", "need to call 911.m4a"), 1u);
    advance(0.7);
    EXPECT_GT(view->phone->position().y, design(0, -300).y) << "the phone rises at once";
    EXPECT_TRUE(at(view->waterBottle, 409, -300)) << "the bottle waits 0.8 s";
    EXPECT_TRUE(at(view->glass, 592, -300)) << "the glass waits 1 s";
    advance(0.5);
    EXPECT_GT(view->waterBottle->position().y, design(0, -300).y);
    EXPECT_NE(view->glass->position().y, design(0, -300).y);
    advance(1);
    EXPECT_TRUE(at(view->phone, 146, 187));
    EXPECT_TRUE(at(view->waterBottle, 409, 212));
    EXPECT_TRUE(at(view->bottleCap, 409, 212));
    EXPECT_TRUE(at(view->glass, 592, 122));

    // Tools of later phases wait below the window at height -300, already at the x where they
    // belong: the hot-water bag waits at 398 and later rises to (398, 140).
    const struct {
        const eng::Node* tool;
        float x;
    } stayParked[] = {
        {view->medicineBottle, 142}, {view->spoon, 147},          {view->hotWaterBag, 398},
        {view->breathingGlass, 633}, {view->pump, 104},           {view->stethoscope, 259},
        {view->torch, 462},          {view->chestPressHand, 368}, {view->sensor, 663},
        {view->cottonBottle, 169},   {view->cotton, 241},         {view->syringeButton, 515},
    };
    for (const auto& t : stayParked) {
        EXPECT_TRUE(at(t.tool, t.x, -300));
    }
    // The water stands in the glass from the start and is merely flattened to nothing, so its
    // place is right although nothing of it is seen.
    EXPECT_TRUE(at(view->glassWater, 592, 122));
    EXPECT_EQ(view->glassWater->scaleY(), 0) << "the glass looks empty";
    EXPECT_TRUE(at(view->syringe, 5454, 162));
    EXPECT_TRUE(at(view->fingerHand, 916, 637));
    EXPECT_TRUE(at(view->heartBox, -119, 492));
    EXPECT_EQ(view->light->opacity(), 0);
    EXPECT_FALSE(view->light->isVisible());
    EXPECT_EQ(view->antisepticPatch->opacity(), 0);
    EXPECT_TRUE(at(view->antisepticPatch, 485, 410));
    EXPECT_EQ(view->dialerPanel->scale(), 0);
    EXPECT_EQ(view->dialerPanel->zOrder(), 20000);
    EXPECT_EQ(view->darkBackdrop->parent()->zOrder(), 20000);
    EXPECT_EQ(view->hintHand->zOrder(), 200002);
    EXPECT_EQ(view->panel->zOrder(), 1000);
    for (eng::Layer* layer : {view->rig->bodyLayer, view->rig->headLayer, view->rig->faceLayer}) {
        EXPECT_GE(layer->scale(), 0.8f) << "breathing between 0.8 and 0.808";
        EXPECT_LE(layer->scale(), 0.808f);
    }
    EXPECT_TRUE(view->rig->isExpressionTimerRunning());
    EXPECT_FALSE(view->pouringWater->isActive());

    // The hanger bobs 10 design units either way of where it hangs, 0.8 s each way.
    const float hung = design(154, 1200).y;
    float low = hung, high = hung;
    // The frames must together last long enough to take in both ends of the 1.6 s bob, wherever in
    // it the loop starts. The extremes are collected because the moment of a turn need not fall on
    // a checked frame boundary known in advance.
    for (int i = 0; i < 100; ++i) {
        frames(1);
        low = std::min(low, view->lampHanger->position().y);
        high = std::max(high, view->lampHanger->position().y);
    }
    // kSy turns the 10 design units of height into window points.
    EXPECT_NEAR(low, hung - 10 * kSy, 0.01);
    EXPECT_NEAR(high, hung + 10 * kSy, 0.01);
}

TEST_F(TreatmentTest, CharacterThreeGetsItsOwnPatchPlace) {
    build(3);
    EXPECT_TRUE(at(view->antisepticPatch, 485, 434));
}

// Presses keys both in and out of turn, then follows the ringing up to the change of step. The
// display, the enabled keys, the sounds and the debug lines must all agree on which presses
// counted.
TEST_F(TreatmentTest, TheCallIsDialledOneDueKeyAtATimeAndThePhoneSpinsAwayThreeSecondsLater) {
    build();
    advance(1.5);
    tap(view->phone);
    EXPECT_EQ(sounds("tool selection.m4a"), 1u);
    // The dialer is still spinning in here, so this tap could start a second opening; the sound
    // count of 1 below shows that it did not.
    tap(view->phone);  // a second tap while it spins in
    advance(1.2);
    EXPECT_FLOAT_EQ(view->dialerPanel->scale(), 1);
    // Two full turns would be -720, so stopping at -705 leaves the phone 15 degrees off upright.
    EXPECT_FLOAT_EQ(view->dialerPanel->rotation(), -705) << "the phone stands tilted by 15°";
    EXPECT_EQ(sounds("tool selection.m4a"), 1u) << "the dialer opens once";
    tap(view->phone);  // under the backdrop now: nothing
    EXPECT_EQ(sounds("tool selection.m4a"), 1u);

    struct Press {
        eng::MenuItem* key;
        const char* display;
        eng::MenuItem* dueAfter;
    };
    // Each row gives the key to press, the text expected afterwards and the one key that is then
    // due. A press out of turn leaves both text and due key as they were, as the row with the call
    // key after the 9 shows.
    const Press presses[] = {
        {view->oneKey, "", view->nineKey},                                         // not due: nothing
        {view->nineKey, "9", view->oneKey},   {view->callKey, "9", view->oneKey},  // not due
        {view->oneKey, "91", view->oneKey},   {view->oneKey, "911", view->callKey},
        {view->oneKey, "911", view->callKey},  // no third 1
        {view->callKey, "911...", nullptr},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(view->display->string());
        tap(p.key);
        advance(0.3);
        EXPECT_EQ(view->display->string(), p.display);
        for (eng::MenuItem* key : {view->nineKey, view->oneKey, view->callKey}) {
            // Exactly the due key is enabled. After the call key the due key is null, which equals
            // none of the three, so all of them must be off.
            EXPECT_EQ(key->isEnabled(), key == p.dueAfter) << "key " << key->tag();
        }
    }
    EXPECT_EQ(sounds("9.m4a"), 1u);
    EXPECT_EQ(sounds("1.m4a"), 2u);
    EXPECT_EQ(sounds("Ring.m4a"), 1u);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kWaitForPhone);
    std::vector<std::string> keyLines;
    for (const std::string& line : log().debugLines) {
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the line begins with the prefix.
        if (line.rfind("img ->", 0) == 0) {
            keyLines.push_back(line);
        }
    }
    EXPECT_EQ(keyLines, (std::vector<std::string>{"img ->1002", "img ->1001", "img ->1001", "img ->1003"}))
        << "the keys that were not due said nothing";

    // With the 0.3 s after the last press this is 2.8 s into the ringing, just short of 3 s. The
    // next 0.3 s brings it to 3.1 s, so the two checks enclose the moment of the change.
    advance(2.5);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kWaitForPhone) << "still ringing";
    EXPECT_TRUE(grey(view->phone)) << "greyed from the second 1 on";
    advance(0.3);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kBottleWaits);
    // Four systems are one celebration.
    EXPECT_EQ(starSystems(), 4u);
    advance(1);
    EXPECT_EQ(view->dialerPanel->scale(), 0);
    // The dialer leaves by turning another -705 degrees on top of the first -705 while it shrinks
    // to nothing.
    EXPECT_FLOAT_EQ(view->dialerPanel->rotation(), -1410);
    EXPECT_TRUE(at(view->phone, 146, 187)) << "the greyed phone stays in the tray";
    EXPECT_GT(view->hintHand->numberOfRunningActions(), 0u) << "the hand points from the bottle to the glass";
}

// Forces each held step in turn, puts the tool somewhere off the tray and lifts the finger, so the
// release alone has to restore the waiting step and the tray place.
TEST_F(TreatmentTest, AToolLetGoBeforeItWasAppliedGoesBackAndItsStepWaitsAgain) {
    build();
    advance(2);
    // Each row pairs a held step with the step a release returns to, and gives the tool's place in
    // the tray. The pump's row goes back to kBreathing, because the pump waits for the child
    // during that step.
    const struct {
        Step held, waits;
        std::function<eng::Node*()> tool;
        float x, y;
    } rows[] = {
        {Treatment_View::kBottleHeld, Treatment_View::kBottleWaits, [&] { return view->waterBottle; }, 409,
         212},
        {Treatment_View::kGlassHeld, Treatment_View::kGlassWaits, [&] { return view->glass; }, 592, 122},
        {Treatment_View::kSpoonHeld, Treatment_View::kSpoonWaits, [&] { return view->spoon; }, 147, 197},
        {Treatment_View::kHotWaterBagHeld, Treatment_View::kHotWaterBagWaits,
         [&] { return view->hotWaterBag; }, 398, 140},
        {Treatment_View::kBreathingGlassHeld, Treatment_View::kBreathingGlassWaits,
         [&] { return view->breathingGlass; }, 633, 143},
        {Treatment_View::kPumpHeld, Treatment_View::kBreathing, [&] { return view->pump; }, 104, 63},
        {Treatment_View::kStethoscopeHeld, Treatment_View::kStethoscopeWaits,
         [&] { return view->stethoscope; }, 259, 125},
        {Treatment_View::kTorchHeld, Treatment_View::kTorchWaits, [&] { return view->torch; }, 462, 139},
        {Treatment_View::kSensorHeld, Treatment_View::kSensorWaits, [&] { return view->sensor; }, 673, 66},
        {Treatment_View::kCottonHeld, Treatment_View::kCottonWaits, [&] { return view->cotton; }, 241, 142},
        {Treatment_View::kSyringeHeld, Treatment_View::kSyringeWaits, [&] { return view->syringeButton; },
         515, 128},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.held);
        // Steps are written directly, so the rows do not depend on one another. The expression
        // timer is stopped so that its running afterwards proves the release restarted it, and the
        // lamp is held off because no tool can be handled while it is lit.
        view->treatmentStep = row.held;
        view->rig->stopExpressionTimer();
        view->lampOn = 0;
        finger(kDown, 600, 700);
        // Placed after the press and before the release, so whatever the press did to the tool is
        // overwritten and the way back starts from a known point.
        row.tool()->setPosition(design(600, 700));  // where the finger left it
        finger(kUp, 600, 700);
        EXPECT_EQ(view->treatmentStep, row.waits);
        EXPECT_TRUE(view->rig->isExpressionTimerRunning()) << "the random expressions come back";
        // Longer than the way back to the tray.
        advance(0.6);
        EXPECT_TRUE(at(row.tool(), row.x, row.y));
    }
    // The stethoscope, the torch and the syringe are separate sprites while in use. These must be
    // out of sight again, or two of the same tool would show.
    EXPECT_TRUE(parked(view->stethoscopeInUse));
    EXPECT_TRUE(parked(view->litTorch));
    EXPECT_TRUE(parked(view->syringe));
    EXPECT_FLOAT_EQ(view->spoon->rotation(), -30);
    EXPECT_EQ(view->glass->zOrder(), 5);

    // Any other step: nothing moves and the random expressions stay off.
    view->treatmentStep = Treatment_View::kChestPresses;
    // In a step where no tool is held, a release has nothing to bring back, so it must neither
    // change the step nor restart the timer.
    finger(kDown, 600, 700);
    finger(kUp, 600, 700);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kChestPresses);
    EXPECT_FALSE(view->rig->isExpressionTimerRunning());
}

// Runs the scene's timer callbacks by hand, one after another on one scene. This checks what a
// completion does at once and what it sets going for later, without playing the touches that lead
// to it.
TEST_F(TreatmentTest, EachCompletionSetsItsStepPutsToolsAwayAndCallsTheNextPhase) {
    build();
    advance(2);
    struct Row {
        const char* name;
        void (Treatment_View::*completion)(float);  // run on the scene as its timer would
        Step step;
        std::size_t celebrations;
        std::function<void()> check;
    };
    // The order of the rows matters, as each one starts from the state the earlier ones left. The
    // pump, for instance, is in the tray for stopPumping because stopBreathing brought in its
    // phase two rows before.
    const Row rows[] = {
        {"stopWatering", &Treatment_View::stopWatering, Treatment_View::kGlassWaits, 0,
         [&] {
             EXPECT_FALSE(view->pouringWater->isActive());
             EXPECT_TRUE(at(view->waterBottle, 409, 212));
             EXPECT_TRUE(at(view->bottleCap, 409, 212));
             EXPECT_EQ(view->waterBottle->rotation(), 0);
         }},
        {"emptyGlass (the first)", &Treatment_View::emptyGlass, Treatment_View::kBottleWaits, 0,
         [&] {
             // The first of three glasses: until the third is empty the step goes back to the
             // bottle.
             EXPECT_EQ(view->glassCount, 1);
             EXPECT_TRUE(at(view->glass, 592, 122));
         }},
        {"stopHotWater", &Treatment_View::stopHotWater, Treatment_View::kBreathingGlassWaits, 0,
         [&] { EXPECT_TRUE(grey(view->hotWaterBag)); }},
        {"stopBreathing", &Treatment_View::stopBreathing, Treatment_View::kBreathingGlassWaits, 0,
         [&] {
             EXPECT_FALSE(view->breathingMist->isVisible());
             EXPECT_TRUE(at(view->breathingGlass, 592, -300));
             EXPECT_TRUE(at(view->spoon, 146, -300));
             EXPECT_TRUE(at(view->pump, 104, 63)) << "the third phase came 1.1 s later";
             EXPECT_TRUE(at(view->sensor, 673, 66));
         }},
        {"stopPumping", &Treatment_View::stopPumping, Treatment_View::kStethoscopeWaits, 0,
         [&] {
             EXPECT_TRUE(at(view->pump, 104, 63));
             EXPECT_EQ(view->pump->zOrder(), 5);
             EXPECT_TRUE(grey(view->pump));
         }},
        {"stopHeartBeating", &Treatment_View::stopHeartBeating, Treatment_View::kTorchWaits, 1,
         [&] {
             EXPECT_TRUE(at(view->heartBox, -119, 492));
             EXPECT_TRUE(parked(view->stethoscopeInUse));
             EXPECT_TRUE(at(view->stethoscope, 259, 125));
         }},
        {"stopTorchring", &Treatment_View::stopTorchring, Treatment_View::kChestPresses, 1,
         [&] {
             EXPECT_TRUE(at(view->chestPressHand, 368, 420));
             EXPECT_TRUE(grey(view->torch));
         }},
        {"stopCardiogram", &Treatment_View::stopCardiogram, Treatment_View::kCottonWaits, 1,
         [&] {
             EXPECT_TRUE(at(view->sensor, 673, -300));
             EXPECT_TRUE(at(view->torch, 462, -300));
             EXPECT_TRUE(at(view->cotton, 241, 142)) << "the fourth phase came 1.1 s later";
             EXPECT_TRUE(at(view->syringeButton, 515, 128));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stars of earlier rows are still among the children, so each row is judged by what it
        // adds. A row with one celebration that starts from 4 must end at 8.
        const std::size_t before = starSystems();
        Treatment_View& scene = *view;
        (scene.*row.completion)(0);
        // Checked before any time passes: the completion itself sets the step, not one of the
        // delayed actions it starts.
        EXPECT_EQ(view->treatmentStep, row.step);
        // Long enough for a phase that begins 1.1 s later to rise fully into the tray, and for
        // used tools to get back to theirs.
        advance(3.5);
        EXPECT_EQ(starSystems(), before + 4 * row.celebrations);
        row.check();
    }
}

// Empties three glasses by calling the completion directly. The first two return to the bottle;
// the third leaves the step at kDrinking, where the scene waits for the popup to be tapped.
TEST_F(TreatmentTest, TheThirdGlassSendsThePhaseOneToolsAwayAndShowsTheVomitingPopup) {
    build();
    call();
    for (int glass = 1; glass <= 3; ++glass) {
        SCOPED_TRACE(glass);
        view->emptyGlass(0);
        EXPECT_EQ(view->treatmentStep, glass < 3 ? Treatment_View::kBottleWaits : Treatment_View::kDrinking);
        // Covers the delayed departure of the first phase's tools and the popup's growth after the
        // third glass.
        advance(2.6);
    }
    EXPECT_TRUE(at(view->phone, 146, -300));
    EXPECT_TRUE(at(view->waterBottle, 409, -300));
    EXPECT_TRUE(at(view->glass, 592, -300));
    // The popup has grown to its full size, which is the mean design scale and not 1.
    EXPECT_NEAR(view->vomitingPopup->scaleX(), kMean, 1e-5);
    EXPECT_TRUE(grey(view->waterBottle));
    EXPECT_EQ(sounds("ooohhuu.m4a"), 1u);
    // The hint hand is out of the way while the popup asks for the next tap.
    EXPECT_TRUE(parked(view->hintHand));
}

TEST_F(TreatmentTest, TheSceneLeavesForTheFoodSampleThreeSecondsAfterTheInjection) {
    build();
    advance(2);
    view->injectionComplete(0);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kTreatmentComplete);
    // Just short of the 3 s delay, so the sound must still be missing; the 0.2 s below carries the
    // scene past it. The cotton has already left the tray by now and the syringe is greyed.
    advance(2.9);
    EXPECT_EQ(sounds("feeling better.m4a"), 0u);
    EXPECT_TRUE(at(view->cotton, 241, -300));
    EXPECT_TRUE(grey(view->syringeButton));
    advance(0.2);
    EXPECT_EQ(sounds("feeling better.m4a"), 1u);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "Sample_View"));
}

// The lit lamp blocks the tools, and switching it off must work as nothing more than that. Once
// the vomiting step begins the same spot no longer switches the lamp.
TEST_F(TreatmentTest, WhileTheLampIsLitNoToolCanBeTakenAndInTheVomitingItIsNoLamp) {
    build();
    advance(1.5);
    tap(view->lampHitArea);
    EXPECT_EQ(view->lampOn, 1);
    EXPECT_EQ(sounds("lamp on.m4a"), 1u);
    EXPECT_EQ(view->lamp->imageName(), "lamp2.png");
    EXPECT_FALSE(view->hintHand->isVisible());
    EXPECT_EQ(view->rig->eyelidL->imageName(), "Char2_EyeClose10_L.png") << "eyes shut against the light";
    // The light fades in and out in less than this, so its opacity is read at either end of the
    // fade.
    advance(0.6);
    EXPECT_EQ(view->light->opacity(), 255);
    EXPECT_TRUE(view->lampGlow->isVisible());
    tap(view->phone);
    advance(1.2);
    EXPECT_EQ(view->dialerPanel->scale(), 0) << "the phone cannot be taken under the lamp";

    tap(view->lampHitArea);
    EXPECT_EQ(view->lampOn, 0);
    // The tap that switches off is itself a touch, so it is checked that it did not also open the
    // dialer. The next tap on the phone then opens it as usual.
    EXPECT_EQ(view->dialerPanel->numberOfRunningActions(), 0u) << "switching off takes no tool";
    advance(0.6);
    EXPECT_EQ(view->light->opacity(), 0);
    EXPECT_EQ(view->lamp->rotation(), 0);
    tap(view->phone);
    advance(1.2);
    EXPECT_FLOAT_EQ(view->dialerPanel->scale(), 1);

    // The step is forced while the lamp is off. Both the lamp flag and the sound total of 1 must
    // stay as they were.
    view->treatmentStep = Treatment_View::kVomiting;
    tap(view->lampHitArea);
    EXPECT_EQ(view->lampOn, 0);
    EXPECT_EQ(sounds("lamp on.m4a"), 1u);
}

// Sends single moves with the step forced, so each limit and each opacity change can be tied to
// one touch.
TEST_F(TreatmentTest, DraggedToolsKeepToTheirLimitsAndTheCottonRubsInMoveByMove) {
    build();
    advance(2);
    const float ceiling = design(0, 518).y, top = design(0, 600).y;

    view->treatmentStep = Treatment_View::kPumpHeld;
    touch(kDown, 100, top);
    touch(kMove, 100, top);
    // The finger is at design height 600 but the pump stops at 518. Only the height is held back:
    // x follows the finger exactly.
    EXPECT_EQ(view->pump->position(), eng::Vec2(100, ceiling)) << "the pump goes no higher";
    touch(kUp, 100, top);

    view->treatmentStep = Treatment_View::kStethoscopeHeld;
    touch(kDown, 100, top);
    touch(kMove, 100, top);
    EXPECT_EQ(view->stethoscopeInUse->position(), eng::Vec2(100, design(0, 490).y));
    EXPECT_TRUE(parked(view->stethoscope)) << "the tray sprite goes at the first move";
    EXPECT_EQ(view->treatmentStep, Treatment_View::kStethoscopeHeld);
    touch(kUp, 100, top);

    // The bag counts only with its position point inside the face's box.
    view->treatmentStep = Treatment_View::kHotWaterBagHeld;
    // Two points five units either side of the face's left edge show that the tool's position
    // decides, not whether the two pictures overlap.
    const eng::Rect face = seen(view->rig->face);
    touch(kDown, 10, 10);
    touch(kMove, face.minX() - 5, face.midY());  // overlapping the face, its point outside
    EXPECT_EQ(view->treatmentStep, Treatment_View::kHotWaterBagHeld);
    touch(kMove, face.minX() + 5, face.midY());
    EXPECT_EQ(view->treatmentStep, Treatment_View::kBagOnFace);
    touch(kUp, 10, 10);

    view->treatmentStep = Treatment_View::kCottonHeld;
    const eng::Vec2 patch = centreOf(view->antisepticPatch);
    touch(kDown, 10, 10);
    // Each move on the patch adds 5 to its opacity: 20 moves make 100 and 40 make 200. The 41st
    // does not give 205 but completes the rub, setting 255 and moving on to the syringe.
    for (int i = 0; i < 20; ++i) {
        touch(kMove, patch.x, patch.y);
    }
    // Leaving the patch neither adds nor takes away anything, so the rubbing goes on from 100 when
    // the cotton returns.
    touch(kMove, 10, 10);  // off the patch halfway
    EXPECT_EQ(view->antisepticPatch->opacity(), 100);
    for (int i = 0; i < 20; ++i) {
        touch(kMove, patch.x, patch.y);
    }
    EXPECT_EQ(view->antisepticPatch->opacity(), 200);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kCottonHeld);
    touch(kMove, patch.x, patch.y);
    EXPECT_EQ(view->antisepticPatch->opacity(), 255);
    EXPECT_EQ(view->treatmentStep, Treatment_View::kSyringeWaits);
    // The cotton came onto the patch twice, yet the sound belongs to the first contact only.
    EXPECT_EQ(sounds("cotton rub.m4a"), 1u);
}

// Tapping the phone opens the dialer and holds no tool, so lifting the finger is not a let-go that
// restarts the timer. The 8 s show that nothing else restarts it later either.
TEST_F(TreatmentTest, AnyTouchStopsTheRandomExpressionsAndOnlyALetGoBringsThemBack) {
    build();
    advance(1.5);
    tap(view->phone);
    EXPECT_FALSE(view->rig->isExpressionTimerRunning());
    advance(8);
    EXPECT_FALSE(view->rig->isExpressionTimerRunning());
}

// Returns nothing because the fatal assertions need a void function. Such a failure leaves only
// this helper and not the test, so callers check HasFatalFailure before they go on.
void TreatmentTest::playTreatment(Play play) {
    // Character 3's face lies higher or lower for some tools, so a few expected places below come
    // in two versions.
    const bool three = var_select_char == 3;
    call();
    ASSERT_EQ(view->treatmentStep, Treatment_View::kBottleWaits);
    CharacterRig& rig = *view->rig;
    // In a hurry the child lets go of each tool on its way and takes it again while it goes back.
    auto takeBack = [&](const std::function<eng::Vec2()>& where) {
        // The starting point is passed as a function because it must be read at the moment of the
        // grab. The tool is dragged 30 points up and dropped, and after two frames it is still
        // travelling, so the caller's own drag then catches it in motion. In a calm play this does
        // nothing.
        if (play.hurried) {
            const eng::Vec2 from = where();
            drag(from, from + eng::Vec2{0, 30});
            frames(2);
        }
    };
    auto placedAt = [&](const eng::Node* tool, float x, float y) {
        // If the way back from a hurried let-go were still running it would pull the tool to the
        // tray within this time, so the check after it shows that taking the tool again ended that
        // motion.
        advance(0.55);  // longer than any way back to the tray
        EXPECT_TRUE(at(tool, x, y)) << "where its use put it";
    };
    for (int glass = 1; glass <= 3; ++glass) {
        SCOPED_TRACE(glass);
        takeBack([&] { return centreOf(view->waterBottle); });
        drag(view->waterBottle, centreOf(view->glass));
        EXPECT_EQ(view->treatmentStep, Treatment_View::kPouring);
        placedAt(view->waterBottle, 479, 250);
        // Together with the 0.55 s in placedAt this makes 1.6 s, by which the pouring has ended
        // and the glass may be taken.
        advance(1.05);
        ASSERT_EQ(view->treatmentStep, Treatment_View::kGlassWaits);
        takeBack([&] { return centreOf(view->glass); });
        drag(view->glass, centreOf(rig.lips));
        EXPECT_EQ(view->treatmentStep, Treatment_View::kDrinking);
        placedAt(view->glass, 376, three ? 492 : 472);
        // 2.6 s in all since the glass reached the lips: the drinking ends and the bottle waits
        // again, or after the third glass the popup has appeared.
        advance(2.05);
    }
    EXPECT_EQ(sounds("water pour.m4a"), 3u);
    EXPECT_EQ(sounds("sip and gulp.m4a"), 3u);
    ASSERT_EQ(view->treatmentStep, Treatment_View::kDrinking);

    // The popup has to be tapped before the vomiting begins; drinking alone does not lead on.
    tap(view->vomitingPopup);
    ASSERT_EQ(view->treatmentStep, Treatment_View::kVomiting);
    advance(play.hurried ? 0.5 : 1.1);  // in a hurry: while the view still zooms in
    for (int vomit = 1; vomit <= 4; ++vomit) {
        SCOPED_TRACE(vomit);
        // The hint hand stands where the child should tap, so it serves as the target for all four
        // taps.
        tap(view->hintHand);
        EXPECT_EQ(view->vomitCount, vomit);
        advance(1.1);
        // Head, face and body are separate layers that are moved and scaled one by one. If one of
        // them missed a zoom, still running in a hurried play, the head would come apart from the
        // body.
        for (const eng::Layer* layer : {rig.headLayer, rig.faceLayer}) {
            EXPECT_NEAR(layer->position().y, rig.bodyLayer->position().y, 0.01)
                << "the head stays on the body";
            EXPECT_FLOAT_EQ(layer->scale(), rig.bodyLayer->scale());
        }
    }
    EXPECT_EQ(sounds("vomiting.m4a"), 4u);
    EXPECT_EQ(sounds("oh i am not feeling ok.m4a"), 1u);
    ASSERT_EQ(view->treatmentStep, Treatment_View::kSpoonWaits);
    advance(2.1);  // the second phase rises

    // One tool's use: what the finger does, the step it must cause at once, how long to wait, and
    // the step that must hold after the wait.
    struct Use {
        const char* name;
        std::function<void()> act;
        Step applied;
        double wait;
        Step next;
    };
    // Played in order, each use relying on the step the one before it left. Sums in the wait
    // column follow the scene's delays: for the breathing glass 5.1 s of breathing, 1.1 s until
    // the next phase and 1.9 s for its tools to rise, 8.1 s in all.
    const Use uses[] = {
        {"spoon, its medicine laid on the lips",
         [&] {
             takeBack([&] { return drawnPoint(view->spoon); });
             // Held, the spoon keeps its turn and stands at the finger: its bowl keeps its offset.
             const eng::Vec2 bowl = medicine() - view->spoon->position();
             // The medicine has to reach the lips, not the finger, so the target is shifted by the
             // bowl's offset. With the spoon at (100, 100) and the medicine at (70, 120) the
             // offset is (-30, 20); for lips at (160, 300) the finger then goes to (190, 280).
             drag(drawnPoint(view->spoon), centreOf(rig.lips) - bowl);
             placedAt(view->spoon, 468, three ? 623 : 612);
         },
         Treatment_View::kHotWaterBagWaits, play.hurried ? 0 : 0.65, Treatment_View::kHotWaterBagWaits},
        {"hot-water bag",
         [&] {
             takeBack([&] { return centreOf(view->hotWaterBag); });
             drag(view->hotWaterBag, centreOf(rig.face));
             placedAt(view->hotWaterBag, 374, 428);
         },
         Treatment_View::kBagOnFace, 2.55, Treatment_View::kBreathingGlassWaits},
        {"breathing glass",
         [&] {
             takeBack([&] { return centreOf(view->breathingGlass); });
             drag(view->breathingGlass, centreOf(rig.nose));
         },
         Treatment_View::kBreathing, 5.1 + 1.1 + 1.9, Treatment_View::kBreathing},
        {"pump, by its mask",
         [&] {
             takeBack([&] { return drawnPoint(view->pump); });
             // Just under the pump's ceiling of 518, so the limit does not alter where the finger
             // puts it.
             dragDrawn(view->pump, {centreOf(rig.nose).x, design(0, 515).y});
             placedAt(view->pump, 405, three ? 409 : 395);
         },
         Treatment_View::kPumping, 0.05, Treatment_View::kPumping},
        {"pump bag, five squeezes where it is drawn",
         [&] {
             for (int i = 0; i < 5; ++i) {
                 // Found anew for each squeeze, so the touch lands on the bag wherever the pump is
                 // drawn at that moment.
                 const eng::Vec2 bag = pumpBag();
                 touch(kDown, bag.x, bag.y);
                 touch(kUp, bag.x, bag.y);
                 advance(0.2);
             }
         },
         Treatment_View::kStethoscopeWaits, 1.1, Treatment_View::kStethoscopeWaits},
        {"stethoscope", [&] { drag(view->stethoscope, design(414, 447)); }, Treatment_View::kListening, 5.1,
         Treatment_View::kTorchWaits},
        {"torch", [&] { drag(view->torch, centreOf(rig.eyelidR)); }, Treatment_View::kEyeCheck, 3.1,
         Treatment_View::kChestPresses},
        {"chest, five presses",
         [&] {
             // The half second between presses lets each one play out before the next tap; the
             // fifth moves the step on to the sensor.
             for (int i = 0; i < 5; ++i) {
                 tap(view->chestPressHand);
                 advance(0.5);
             }
         },
         Treatment_View::kSensorWaits, 0, Treatment_View::kSensorWaits},
        {"heart monitor",
         [&] {
             takeBack([&] { return centreOf(view->sensor); });
             drag(view->sensor, centreOf(rig.toy));
             placedAt(view->sensor, 381, 340);
         },
         Treatment_View::kRecording, 2.55 + 1.1 + 1.4, Treatment_View::kCottonWaits},
        {"cotton, rubbed in",
         [&] {
             takeBack([&] { return centreOf(view->cotton); });
             press(kDown, view->cotton);
             const eng::Vec2 patch = centreOf(view->antisepticPatch);
             // At 5 a move, 40 moves reach 200 and the 41st completes the rub. Stepping one point
             // to and fro makes each move a real change of place while staying on the patch.
             for (int i = 0; i < 41; ++i) {
                 touch(kMove, patch.x + (i % 2), patch.y);
             }
             touch(kUp, patch.x, patch.y);
         },
         Treatment_View::kSyringeWaits, 2, Treatment_View::kSyringeWaits},
        {"syringe", [&] { drag(view->syringeButton, centreOf(view->antisepticPatch) + design(0, 70)); },
         Treatment_View::kTreatmentComplete, 1.6, Treatment_View::kTreatmentComplete},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        use.act();
        ASSERT_EQ(view->treatmentStep, use.applied);
        // The stop is tested against the steps in the applied column alone, so a stopping step
        // must be one of those. It comes before the wait, leaving the tool just applied: that is
        // what the tests with looping sounds and resting tools need.
        if (use.applied == play.until) {
            return;
        }
        advance(use.wait);
        ASSERT_EQ(view->treatmentStep, use.next);
    }
}

// A 16:9 phone shows the window's middle 270 points across. The second phase's tools, the spoon
// back from the lips among them, lie in the tray where it shows them whole.
TEST_F(TreatmentTest, TheSecondPhasesToolsLieInTheTrayWhollySeenOnA16To9Phone) {
    build();
    playTreatment({.until = Treatment_View::kHotWaterBagWaits});
    ASSERT_FALSE(HasFatalFailure());
    // The play stops as the spoon has done its work at the lips, so its way back still has to run.
    advance(1.2);  // the spoon is back
    ASSERT_TRUE(at(view->spoon, 147, 197));
    for (const eng::Sprite* tool :
         {view->medicineBottle, view->spoon, view->hotWaterBag, view->breathingGlass}) {
        EXPECT_TRUE(seenOnA16To9Phone(tool));
    }
}

// The lamp's pull cord bobs above the story frame's gear button: even at the lowest of its bob it
// ends above the gear, so the gear never looks hung on it.
TEST_F(TreatmentTest, TheLampsPullCordEndsAboveTheGearButton) {
    build();
    advance(0.8);  // the lowest of the bob
    const eng::Rect gear = seen(view->gearItem);
    // The 2 points keep a visible gap between cord and gear, not merely a lack of overlap.
    EXPECT_GT(game::test::drawnBox(view->lampHanger).minY(), gear.maxY() + 2);
}

/// Both children, each played calmly and in a hurry.
struct Child {
    // Same numbering as the character global: 2 or 3.
    int character;
    bool hurried;
};
// GoogleTest finds this by argument lookup and uses it to name the parameter in messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const Child& child, std::ostream* out) {
    *out << "character " << child.character << (child.hurried ? ", in a hurry" : "");
}

// TreatmentTest already is a test fixture, so just the parameter interface is added; deriving from
// TestWithParam would bring in a second test base.
class WholeTreatmentTest : public TreatmentTest, public ::testing::WithParamInterface<Child> {};

// The full run by touch alone, with no step forced. Beyond the checks made on the way it looks at
// totals, which would show a tool celebrated twice or a sound started again.
TEST_P(WholeTreatmentTest, IsPlayedWithTheFingerFromTheCallToTheFoodSample) {
    build(GetParam().character);
    playTreatment({.hurried = GetParam().hurried});
    ASSERT_FALSE(HasFatalFailure());
    advance(1.6);  // the injection completes
    EXPECT_EQ(sounds("cotton rub.m4a"), 1u) << "at the first contact only";
    EXPECT_EQ(view->antisepticPatch->opacity(), 255);
    EXPECT_EQ(sounds("Partical.m4a"), 11u) << "the call, the third glass and every tool, each one";
    advance(3);
    EXPECT_EQ(sounds("feeling better.m4a"), 1u);
    EXPECT_TRUE(transitionsTo("Fade", 1.0, "Sample_View"));
    // By the time the scene leaves, the breathing and heartbeat loops must both have been stopped
    // by their own tools.
    EXPECT_TRUE(loopsPlaying().empty());
}

INSTANTIATE_TEST_SUITE_P(BothChildren, WholeTreatmentTest,
                         ::testing::Values(Child{2, false}, Child{3, false}, Child{2, true}, Child{3, true}),
                         [](const ::testing::TestParamInfo<Child>& child) {
                             // Gives names such as Character2 and Character2InAHurry. They must
                             // differ from one another and hold no spaces.
                             return "Character" + std::to_string(child.param.character) +
                                    (child.param.hurried ? "InAHurry" : "");
                         });

/// A tool laid on the child where the game lays it: how its picture shows over a part of the child.
struct Examined {
    // The step serves twice: as the place where the play stops and as the choice between the
    // stethoscope and torch checks.
    int character;
    Step step;
};
void PrintTo(const Examined& c, std::ostream* out) {
    *out << "character " << c.character
         << (c.step == Treatment_View::kListening ? ", listening" : ", eye check");
}

// Measures how a tool covers a part of the child by sampling its picture on a grid, because a
// tool's box says little about where an irregular or partly clear picture really shows.
class ExaminingToolTest : public TreatmentTest, public ::testing::WithParamInterface<Examined> {
protected:
    /// The alpha of the sprite's picture at each of 20 × 20 points spread over the box (window
    /// points), 0 outside the picture.
    static std::vector<int> alphaOver(const eng::Sprite* sprite, const eng::Rect& box) {
        const eng::Image image = picture(sprite->imageName());
        const eng::Size size = sprite->contentSize();
        // Runs from the window back into the sprite, so the tool's own turn and scale are taken
        // into account for each sample.
        const eng::AffineTransform toPicture = sprite->worldToNodeTransform();
        std::vector<int> alphas;
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                // The samples sit at the middles of the cells: for a box 20 wide starting at x =
                // 100 they are 100.5, 101.5 and so on to 119.5, and none falls on the edge.
                const eng::Vec2 p = toPicture.apply({box.minX() + (i + 0.5f) * box.size.width / 20,
                                                     box.minY() + (j + 0.5f) * box.size.height / 20});
                // Rounded down before the cast, as a cast alone rounds towards zero: -0.2 has to
                // become -1, outside the picture, and not column 0.
                const int column = static_cast<int>(std::floor(p.x * image.width / size.width));
                // Image rows count downwards while node heights count upwards, hence the flip. In
                // a node 100 high with a picture of 200 rows, a height of 99 gives row 2, near the
                // top.
                const int row =
                    static_cast<int>(std::floor((size.height - p.y) * image.height / size.height));
                const bool inside = column >= 0 && column < image.width && row >= 0 && row < image.height;
                alphas.push_back(
                    inside ? image.rgba[(static_cast<std::size_t>(row) * image.width + column) * 4 + 3] : 0);
            }
        }
        return alphas;
    }
    static double shareAtLeast(const std::vector<int>& alphas, int alpha) {
        // The share is taken over all 400 samples, those outside the picture included, so a tool
        // that lies elsewhere gives 0.
        return static_cast<double>(
                   std::count_if(alphas.begin(), alphas.end(), [&](int a) { return a >= alpha; })) /
               static_cast<double>(alphas.size());
    }
};

TEST_P(ExaminingToolTest, LiesOnWhatItExaminesAndCoversNoEye) {
    build(GetParam().character);
    playTreatment({.until = GetParam().step});
    ASSERT_FALSE(HasFatalFailure());
    advance(0.6);  // the tool has moved to where the game lays it
    const CharacterRig& rig = *view->rig;
    if (GetParam().step == Treatment_View::kListening) {
        // The game lays the stethoscope's anchor on the chest point: the chest piece is drawn
        // there, a solid disc, not the thin earpieces.
        const eng::Vec2 chest = design(414, 447);
        // Half the side of the sampled square, 8 design units as a window length. It is small
        // enough to lie wholly within the chest piece.
        const float r = design(8, 0).x;
        // All 400 samples must be practically opaque. An exact 1.0 is fine here, because it is a
        // whole count divided by itself.
        EXPECT_EQ(
            shareAtLeast(alphaOver(view->stethoscopeInUse, {chest.x - r, chest.y - r, 2 * r, 2 * r}), 250),
            1.0);
        return;
    }
    // The torch lies beside the right eye and over neither eye white; its beam lights the right eye.
    EXPECT_LT(shareAtLeast(alphaOver(view->litTorch, seen(rig.eyeWhiteL)), 200), 0.02) << "over the left eye";
    // At most a few of the 400 samples may be nearly opaque: under 40 for the right eye, next to
    // which the torch is held, and under 8 for the left.
    EXPECT_LT(shareAtLeast(alphaOver(view->litTorch, seen(rig.eyeWhiteR)), 200), 0.1) << "over the right eye";
    const eng::Rect middle = seen(rig.eyeballR);
    // The beam is faint, so an alpha of 10 already counts as lit. More than 200 of the 400 samples
    // on the eyeball must reach it.
    EXPECT_GT(shareAtLeast(alphaOver(view->litTorch, middle), 10), 0.5) << "the beam misses the eye";
}

INSTANTIATE_TEST_SUITE_P(BothChildren, ExaminingToolTest,
                         ::testing::Values(Examined{2, Treatment_View::kListening},
                                           Examined{3, Treatment_View::kListening},
                                           Examined{2, Treatment_View::kEyeCheck},
                                           Examined{3, Treatment_View::kEyeCheck}),
                         [](const ::testing::TestParamInfo<Examined>& c) {
                             return "Character" + std::to_string(c.param.character) +
                                    (c.param.step == Treatment_View::kListening ? "Stethoscope" : "Torch");
                         });

/// A sound that loops while its tool works (the breathing glass, the stethoscope), and a way out of
/// the scene while it loops. One test each: every visit plays the treatment up to its tool, which
/// is long under the sanitizers, and six in one test outlast CTest's timeout on a small machine.
enum class Way { Back, JavaMessage, Home };
// One case: the step whose tool starts the loop, the file expected to be looping then, and the way
// out to take.
struct LoopLeft {
    Step step;
    const char* loop;
    Way way;
};
void PrintTo(const LoopLeft& c, std::ostream* out) {
    *out << c.loop << ", left by "
         << (c.way == Way::Back   ? "Back"
             : c.way == Way::Home ? "home"
                                  : "the Java side's message");
}

class LeavingTreatmentTest : public TreatmentTest, public ::testing::WithParamInterface<LoopLeft> {};

// Reaches the looping tool by play, leaves in the given way, and expects the menu scene with
// nothing looping. The loop's normal end comes from a timer of the scene, which is gone once the
// scene is left.
TEST_P(LeavingTreatmentTest, WhileASoundLoopsStopsIt) {
    const LoopLeft& c = GetParam();
    build(2);
    playTreatment({.until = c.step});
    ASSERT_FALSE(HasFatalFailure());
    advance(0.5);
    // Confirms that this one loop is really running first; otherwise the empty list at the end
    // would prove nothing.
    ASSERT_EQ(loopsPlaying(), std::vector<std::string>{c.loop});
    if (c.way == Way::Back) {
        back();
    } else if (c.way == Way::JavaMessage) {
        // The message arrives as the platform side would send it, so no touch is involved in this
        // way out.
        message(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})");
    } else {
        tap(view->gearItem);
        // The home button comes in with the panel the gear opens, so it is tapped after the panel
        // has settled.
        advance(0.9);
        tap(view->homeItem);
        advance(0.7);
    }
    frames(2);
    EXPECT_EQ(runningLayer(), "HelloWorld");
    // The text after the assertion is evaluated only on failure, when the list has at least one
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(loopsPlaying().empty()) << loopsPlaying().front() << " loops on";
}

INSTANTIATE_TEST_SUITE_P(
    ToolLoops, LeavingTreatmentTest,
    ::testing::Values(LoopLeft{Treatment_View::kBreathing, "breathe.m4a", Way::Back},
                      LoopLeft{Treatment_View::kBreathing, "breathe.m4a", Way::JavaMessage},
                      LoopLeft{Treatment_View::kBreathing, "breathe.m4a", Way::Home},
                      LoopLeft{Treatment_View::kListening, "heart beat.m4a", Way::Back},
                      LoopLeft{Treatment_View::kListening, "heart beat.m4a", Way::JavaMessage},
                      LoopLeft{Treatment_View::kListening, "heart beat.m4a", Way::Home}),
    [](const ::testing::TestParamInfo<LoopLeft>& c) {
        // Builds names such as BreathingLeftByBack, unique across the two steps and three ways.
        return std::string(c.param.step == Treatment_View::kBreathing ? "Breathing" : "Listening") +
               "LeftBy" +
               (c.param.way == Way::Back   ? "Back"
                : c.param.way == Way::Home ? "Home"
                                           : "JavaMessage");
    });
}  // namespace

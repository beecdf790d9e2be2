/*
 * Checks who hears a touch, in what order and until when. One-by-one layers are asked in order of
 * priority and may claim a touch; all-at-once layers get a list of the touches left over. Each
 * Listener writes its calls into one shared list of strings, so a test feeds touch phases to the
 * dispatcher and compares the whole list. The dispatcher is a single instance, so the fixture
 * removes its delegates after each test.
 */
#include "engine/input/TouchDispatcher.hpp"

#include <gtest/gtest.h>

#include "engine/scene/Layer.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

/// A layer that notes every touch call as "name.phase(ids)" and claims as told.
class Listener : public Layer {
public:
    // The list is borrowed and must outlive the layer. Sharing one between layers shows how their
    // calls interleave.
    Listener(std::string name, std::vector<std::string>* log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}

    // The call is noted before the hook runs, so the entry stands whatever the hook does to the
    // layers. The result decides whether this layer gets the later phases of the touch.
    bool touchBegan(Touch* t) override {
        note("began", {t});
        if (onBegan) {
            onBegan();
        }
        return claims_;
    }
    void touchMoved(Touch* t) override { note("moved", {t}); }
    void touchEnded(Touch* t) override { note("ended", {t}); }
    void touchCancelled(Touch* t) override { note("cancelled", {t}); }
    void touchesBegan(const TouchList& ts) override { note("began", ts); }
    void touchesMoved(const TouchList& ts) override { note("moved", ts); }
    void touchesEnded(const TouchList& ts) override { note("ended", ts); }
    void keyBackClicked() override { log_->push_back(name_ + ".back"); }
    void didAccelerate(const Acceleration& a) override {
        // Tenths cut to a whole number: 0.3 is noted as "tilt3".
        log_->push_back(name_ + ".tilt" + std::to_string(int(a.x * 10)));
    }

    // Runs inside touchBegan, which lets a test add or remove delegates in the middle of a
    // dispatch. It may be left empty.
    std::function<void()> onBegan;

private:
    // Joins the ids in the order of the list: touches 0 and 1 give "pinch.began(0,1)".
    void note(const char* phase, const TouchList& ts) {
        std::string ids;
        for (Touch* t : ts) {
            ids += (ids.empty() ? "" : ",") + std::to_string(t->id());
        }
        log_->push_back(name_ + "." + phase + "(" + ids + ")");
    }
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};

class TouchDispatcherTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = &startScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TouchDispatcher::instance().removeAllDelegates();
    }
    /// A layer in the running scene; one-by-one layers get a priority, all-at-once ones none.
    Ptr<Listener> add(const std::string& name, std::optional<int> priority, bool claims = true, int z = 0) {
        Ptr<Listener> l = make<Listener>(name, &calls, claims);
        // Mode and priority are set before touches are enabled below. Without a priority the layer
        // keeps its default mode and hears touches as lists.
        if (priority) {
            l->setTouchMode(TouchMode::OneByOne);
            l->setTouchPriority(*priority);
        }
        l->setTouchEnabled(true);
        scene->addChild(l, z);
        return l;
    }
    // Takes scene coordinates, where y grows upwards, and flips them for a screen 480 high: at(0,
    // 90, 90) sends y = 390, and the layer reads (90, 90) back.
    static TouchDispatcher::Point at(int id, float x, float y) { return {id, {x, 480 - y}}; }
    static TouchDispatcher& touches() { return TouchDispatcher::instance(); }

    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

// `early` (-5) is asked first and declines, `middle` (0) claims and swallows, so `late` (10) and
// `all` hear nothing. Having declined, `early` gets no later phase either.
TEST_F(TouchDispatcherTest, TargetedByPriorityThenSwallowedTouchesNeverReachTheRest) {
    auto all = add("all", std::nullopt);
    auto late = add("late", 10);
    auto early = add("early", -5, /*claims=*/false);
    auto middle = add("middle", 0);
    touches().touchesBegan({at(0, 10, 10)});
    touches().touchesMoved({at(0, 20, 10)});
    touches().touchesEnded({at(0, 20, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"early.began(0)", "middle.began(0)", "middle.moved(0)",
                                               "middle.ended(0)"}));
}

TEST_F(TouchDispatcherTest, APassThroughClaimantSharesTheTouchWithTheStandardLayers) {
    auto all = add("all", std::nullopt);
    auto panel = make<Listener>("panel", &calls);
    panel->setTouchMode(TouchMode::OneByOne);
    scene->addChild(panel);
    // Registered by hand, because add() has no way to turn swallowing off. setTouchEnabled() is
    // not called on the panel, so this is its only registration.
    touches().addTargetedDelegate(panel.get(), panel.get(), 0, /*swallows=*/false);
    touches().touchesBegan({at(0, 10, 10)});
    touches().touchesEnded({at(0, 10, 10)});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"panel.began(0)", "all.began(0)", "panel.ended(0)", "all.ended(0)"}));
}

TEST_F(TouchDispatcherTest, AmongEqualPrioritiesTheNodeDrawnOnTopIsAskedFirst) {
    auto key = add("key", 0, true, /*z=*/5);
    auto backdrop = add("backdrop", 0, true, /*z=*/1);  // registered later, drawn below
    touches().touchesBegan({at(0, 10, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"key.began(0)"}));
    touches().touchesEnded({at(0, 10, 10)});
    calls.clear();
    // The drawing order counts at the time of the touch, not of the registration: at 9 the
    // backdrop is above the key's 5 and is asked first.
    scene->reorderChild(backdrop.get(), 9);
    touches().touchesBegan({at(1, 10, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"backdrop.began(1)"}));
}

TEST_F(TouchDispatcherTest, DelegatesRemovedOrAddedDuringADispatchAreSafe) {
    // The z values 3, 2 and 1 fix the order among equal priorities. `first` declines, so `second`
    // would be next if the hook did not remove it.
    auto first = add("first", 0, /*claims=*/false, 3);
    auto second = add("second", 0, true, 2);
    Ptr<Listener> late;
    first->onBegan = [&] {
        second->setTouchEnabled(false);  // another, still to be asked
        first->setTouchEnabled(false);   // itself
        late = add("late", 0, true, 1);  // joins from the next event
    };
    touches().touchesBegan({at(0, 10, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"first.began(0)"}));
    calls.clear();
    // `first` is disabled by now, so its hook does not run again and only `late` is left to ask.
    touches().touchesBegan({at(1, 10, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"late.began(1)"}));
}

TEST_F(TouchDispatcherTest, DisablingTouchesMidTouchStopsTheLaterPhases) {
    auto layer = add("layer", 0);
    auto all = add("all", std::nullopt);
    touches().touchesBegan({at(0, 10, 10)});
    // `layer` has claimed touch 0, so `all` heard nothing of it. With both disabled the later
    // phases have no receiver, yet the dispatcher must still forget the touch when it ends.
    layer->setTouchEnabled(false);
    all->setTouchEnabled(false);
    touches().touchesMoved({at(0, 15, 10)});
    touches().touchesEnded({at(0, 15, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"layer.began(0)"}));
    EXPECT_EQ(touches().activeTouches(), 0u);
}

TEST_F(TouchDispatcherTest, TwoFingersArriveAsASetAndLocationsConvert) {
    Ptr<Listener> all = add("all", std::nullopt);
    std::vector<Vec2> seen;
    // Notes the current and then the previous position of each finger during a move, which makes
    // four points for two fingers. The previous position is where the touch began: (100, 100) for
    // the finger now at (90, 90).
    struct Pinch : Listener {
        using Listener::Listener;
        void touchesMoved(const TouchList& ts) override {
            Listener::touchesMoved(ts);
            for (Touch* t : ts) {
                points->push_back(t->location());
                points->push_back(t->previousLocation());
            }
        }
        std::vector<Vec2>* points = nullptr;
    };
    // Leaves `pinch` as the only listener.
    all->setTouchEnabled(false);
    Ptr<Pinch> pinch = make<Pinch>("pinch", &calls);
    pinch->points = &seen;
    pinch->setTouchEnabled(true);
    scene->addChild(pinch);
    touches().touchesBegan({at(0, 100, 100), at(1, 200, 300)});
    touches().touchesMoved({at(0, 90, 90), at(1, 210, 310)});
    touches().touchesEnded({at(0, 90, 90), at(1, 210, 310)});
    EXPECT_EQ(calls, (std::vector<std::string>{"pinch.began(0,1)", "pinch.moved(0,1)", "pinch.ended(0,1)"}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Vec2(90, 90));
    EXPECT_EQ(seen[1], Vec2(100, 100));
    EXPECT_EQ(seen[2], Vec2(210, 310));
}

TEST_F(TouchDispatcherTest, NothingIsDispatchedDuringATransition) {
    auto layer = add("layer", 0);
    struct Hold : TransitionScene {
        explicit Hold(Ptr<Scene> in) : TransitionScene(1.0, std::move(in)) {}
        const char* kind() const override { return "Hold"; }
    };
    director().replaceScene(make<Hold>(Scene::create()));
    // The replacement takes a frame to come into force, and the assertion below confirms it.
    // `layer` would claim the touch if it were dispatched.
    frames(1);
    ASSERT_TRUE(director().isInTransition());
    touches().touchesBegan({at(0, 10, 10)});
    touches().touchesEnded({at(0, 10, 10)});
    EXPECT_TRUE(calls.empty());
}

TEST_F(TouchDispatcherTest, ATouchBegunDuringATransitionIsNeverHeardNorOneBegunBeforeALayerCame) {
    // A finger put down during the fade and lifted after it: the new scene's layers, one-by-one or
    // all-at-once, hear neither its moves nor its end.
    struct Hold : TransitionScene {
        explicit Hold(Ptr<Scene> in) : TransitionScene(0.5, std::move(in)) {}
        const char* kind() const override { return "Hold"; }
    };
    Ptr<Scene> next = Scene::create();
    director().replaceScene(make<Hold>(next));
    frames(1);
    touches().touchesBegan({at(0, 10, 10)});
    // Enough frames to outlast the half-second transition, as the next line asserts.
    frames(40);
    ASSERT_FALSE(director().isInTransition());
    // add() puts layers into `scene`, so it has to point at the new scene from here on.
    scene = next.get();
    // It declines, so touch 1 goes on to the all-at-once layer and this one hears nothing after
    // "began".
    auto oneByOne = add("one", 0, false);
    auto allAtOnce = add("all", std::nullopt);
    touches().touchesBegan({at(1, 50, 50)});  // a second finger, begun after the layers came
    // Both fingers come in one batch, but the list handed on holds only id 1. Filtering is done
    // for each touch, not for the whole event.
    touches().touchesMoved({at(0, 20, 20), at(1, 60, 60)});
    touches().touchesEnded({at(0, 20, 20), at(1, 60, 60)});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"one.began(1)", "all.began(1)", "all.moved(1)", "all.ended(1)"}));

    // The same finger id, put down again now, is an ordinary touch.
    calls.clear();
    // The end of touch 0 above also ended its exclusion, so the id can be used again.
    touches().touchesBegan({at(0, 10, 10)});
    touches().touchesEnded({at(0, 10, 10)});
    EXPECT_EQ(calls, (std::vector<std::string>{"one.began(0)", "all.began(0)", "all.ended(0)"}));
}

TEST_F(TouchDispatcherTest, BackAndTiltReachOnlyLayersThatEnabledThem) {
    auto keys = add("keys", std::nullopt);
    auto tilts = add("tilts", std::nullopt);
    auto deaf = add("deaf", std::nullopt);
    keys->setKeypadEnabled(true);
    tilts->setAccelerometerEnabled(true);
    // Enabled but outside the running scene, so the back key must pass it by. `deaf` is the
    // opposite case: in the scene, with neither input enabled.
    Ptr<Listener> offStage = make<Listener>("offstage", &calls);
    offStage->setKeypadEnabled(true);  // not in the running scene
    dispatchBackKey();
    dispatchAcceleration({0.3, 0, -1, 1.0});
    tilts->setAccelerometerEnabled(false);
    // Would be noted as "tilt5" if the layer were still listening.
    dispatchAcceleration({0.5, 0, -1, 2.0});
    // Leaving the scene is enough to silence the back key, although the keypad setting itself is
    // not changed.
    keys->removeFromParent();
    dispatchBackKey();
    EXPECT_EQ(calls, (std::vector<std::string>{"keys.back", "tilts.tilt3"}));
}

}  // namespace
}  // namespace eng

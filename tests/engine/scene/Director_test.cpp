/*
 * Checks when the director swaps scenes and in which order the old and new ones hear of it. Layers
 * write their life-cycle calls into one shared list, while a listener notes scene changes and
 * transitions with their frame numbers. Tests ask for a scene, from outside or from a node's timer
 * or action, step frames of a sixtieth of a second and compare both records. A request takes
 * effect at the end of a frame, so a frame has to run before anything can be checked.
 */
#include "engine/scene/Director.hpp"

#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/render/Transitions.hpp"
#include "engine/scene/Layer.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

using test::EngineTest;

// Points at the running fixture's list and is set only between its SetUp and TearDown. The
// recording layers use it without a check, so none may enter or leave outside that span.
std::vector<std::string>* g_calls = nullptr;

/// A game-style layer: a build step that may fail, and life-cycle calls recorded by name.
class RecordingLayer : public Layer {
public:
    explicit RecordingLayer(std::string name, bool buildSucceeds = true)
        : name_(std::move(name)), buildSucceeds_(buildSucceeds) {}
    // A false result makes sceneWith give back null instead of a scene.
    bool init() { return buildSucceeds_; }
    void onEnter() override {
        Layer::onEnter();
        g_calls->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        g_calls->push_back(name_ + ".entered");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        g_calls->push_back(name_ + ".leaving");
    }
    void onExit() override {
        Layer::onExit();
        g_calls->push_back(name_ + ".exit");
    }
    void cleanup() override {
        Layer::cleanup();
        g_calls->push_back(name_ + ".cleanup");
    }

private:
    std::string name_;
    bool buildSucceeds_;
};

// The string names the layer in the call list, while the listener's events take the name from
// layerClassName(). The tests expect the same word from both.
struct Splash : RecordingLayer {
    Splash() : RecordingLayer("Splash") {}
};
struct Menu : RecordingLayer {
    Menu() : RecordingLayer("Menu") {}
};
struct Broken : RecordingLayer {
    Broken() : RecordingLayer("Broken", false) {}
};

// Adds the frame count to each event, so a test can pin the exact frame of a change, as in "scene
// Menu @2".
class Recorder : public DirectorListener {
public:
    void sceneChanged(Scene& scene) override {
        events.push_back("scene " + scene.layerClassName() + " @" +
                         std::to_string(Director::instance().frameCount()));
    }
    void transitionStarted(TransitionScene& t) override {
        events.push_back(std::string("transition ") + t.kind() + " to " + t.layerClassName() + " @" +
                         std::to_string(Director::instance().frameCount()));
    }
    std::vector<std::string> events;
};

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
        director().setListener(&recorder);
    }
    // The base tear-down comes first because scenes that end during it may still record calls, and
    // those need the list.
    void TearDown() override {
        EngineTest::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
    Recorder recorder;
};

TEST_F(DirectorTest, AFailedBuildMakesNoScene) {
    EXPECT_EQ(sceneWith<Broken>(), nullptr);
    Ptr<Scene> scene = sceneWith<Splash>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->layerClassName(), "Splash");
    EXPECT_EQ(scene->contentSize(), Size(320, 480));
}

TEST_F(DirectorTest, ReplacingASceneExitsAndCleansTheOldOneBeforeTheNewOneEnters) {
    director().runWithScene(sceneWith<Splash>());
    EXPECT_EQ(director().runningScene(), nullptr) << "the first scene takes over at the end of the frame";
    frames(1);
    director().replaceScene(sceneWith<Menu>());
    frames(1);
    // The old scene goes through leaving, exit and cleanup before the new one enters, so two
    // scenes are not on stage together when there is no transition.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Splash.enter", "Splash.entered", "Splash.leaving", "Splash.exit",
                                        "Splash.cleanup", "Menu.enter", "Menu.entered"}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"scene Splash @1", "scene Menu @2"}));
}

TEST_F(DirectorTest, ASceneAskedForInsideAFrameTakesOverAtItsEndAndItsActionsStartNext) {
    director().runWithScene(sceneWith<Splash>());
    frames(1);
    Ptr<Scene> menu = sceneWith<Menu>();
    Ptr<Node> mover = Node::create();
    menu->addChild(mover);
    // The node is not on stage yet, so its action waits for the scene to enter.
    mover->runAction(MoveTo::create(1.0, {60, 0}));
    struct Switcher : Node {
        Ptr<Scene> next;
        void go(float) { Director::instance().replaceScene(next); }
    };
    Ptr<Switcher> switcher = make<Switcher>();
    switcher->next = menu;
    director().runningScene()->addChild(switcher);
    // Scheduled after frame 1, the half second is 30 frames long and the timer fires in frame 31.
    switcher->scheduleOnce(&Switcher::go, 0.5f);
    frames(30);
    EXPECT_EQ(director().runningScene(), menu.get());
    EXPECT_EQ(recorder.events.back(), "scene Menu @31");
    // The menu took over at the end of frame 31, so its action has not had a step yet. The next 30
    // frames bring it to 30 of 60 points.
    EXPECT_FLOAT_EQ(mover->position().x, 0);
    frames(30);
    EXPECT_NEAR(mover->position().x, 30, 1e-3);
    frames(30);
    EXPECT_FLOAT_EQ(mover->position().x, 60);
}

TEST_F(DirectorTest, ATransitionEntersTheNewSceneAtOnceAndEndsTheOldOneAfterItsDuration) {
    director().runWithScene(sceneWith<Splash>());
    frames(1);
    calls.clear();
    Ptr<Scene> menu = sceneWith<Menu>();
    director().replaceScene(TransitionFade::create(1.0, menu));
    frames(1);
    // Only these two calls come at the start: the old scene is told it is leaving but stays on
    // stage, as it must still be drawn.
    EXPECT_EQ(calls, (std::vector<std::string>{"Splash.leaving", "Menu.enter"}));
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(recorder.events.back(), "transition Fade to Menu @2");
    // While the transition lasts it is itself the running scene. This bare pointer is used only
    // during that time.
    auto* fade = static_cast<TransitionFade*>(director().runningScene());
    frames(30);
    // Half-way the cover is complete, and that is where the fade turns to the incoming scene.
    EXPECT_NEAR(fade->progress(), 0.5f, 1e-4);
    EXPECT_NEAR(fade->coverage(), 1.0f, 1e-3);
    EXPECT_TRUE(fade->showsInScene());
    // That is 59 of the 60 frames, so the transition must still be running. One more ends it in
    // frame 1 + 1 + 60 = 62.
    frames(29);
    EXPECT_TRUE(director().isInTransition());
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().runningScene(), menu.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"Splash.leaving", "Menu.enter", "Splash.exit",
                                               "Splash.cleanup", "Menu.entered"}));
    EXPECT_EQ(recorder.events.back(), "scene Menu @62");
}

TEST_F(DirectorTest, ANewSceneAskedForDuringATransitionCutsItShort) {
    director().runWithScene(sceneWith<Splash>());
    frames(1);
    director().replaceScene(TransitionFade::create(1.0, sceneWith<Menu>()));
    frames(10);
    calls.clear();
    Ptr<Scene> splashAgain = sceneWith<Splash>();
    director().replaceScene(splashAgain);
    frames(1);
    EXPECT_EQ(director().runningScene(), splashAgain.get());
    // The cut transition is first brought to its proper end: Splash exits and Menu is told it has
    // entered. Only then does Menu leave, so each scene still gets its full run of calls.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Splash.exit", "Splash.cleanup", "Menu.entered", "Menu.leaving",
                                        "Menu.exit", "Menu.cleanup", "Splash.enter", "Splash.entered"}));
}

/// A node that asks the director for its scene when its timer or its action's call-back comes.
struct Asker : Node {
    Ptr<Scene> next;
    // The unused argument is the elapsed time that a timer hands over. An action's call-back has
    // none, hence askNow().
    void ask(float) { Director::instance().replaceScene(next); }
    void askNow() { ask(0); }
};

TEST_F(DirectorTest, ASceneBeingLeftCannotChangeTheSceneAgain) {
    // The leaving scene's timer fires, or its action calls back, while the transition away from it
    // runs (a game round ending during the fade): the child still arrives where it was going.
    for (const bool byAction : {false, true}) {
        SCOPED_TRACE(byAction ? "an action's call-back" : "a timer");
        director().runWithScene(sceneWith<Splash>());
        frames(1);
        Ptr<Asker> asker = make<Asker>();
        asker->next = sceneWith<Splash>();
        director().runningScene()->addChild(asker);
        if (byAction) {
            // The bare pointer does not own the node; the local asker keeps it alive through the
            // frames below.
            asker->runAction(Sequence::create(
                {DelayTime::create(0.5), CallFunc::create([a = asker.get()] { a->askNow(); })}));
        } else {
            asker->scheduleOnce(&Asker::ask, 0.5f);
        }
        Ptr<Scene> menu = sceneWith<Menu>();
        director().replaceScene(TransitionFade::create(1.0, menu));
        // The request comes about half a second in, while the transition runs from frame 2 to
        // frame 62, so 70 frames cover both.
        frames(70);
        EXPECT_EQ(director().runningScene(), menu.get());
        EXPECT_EQ(recorder.events.back(), "scene Menu @62");
        EXPECT_EQ(log().debugLines.back(),
                  "replaceScene: Splash is being left; its call for Splash is dropped");
        // The second round starts from a fresh director, so its frames count from one again and
        // the same "@62" holds. The listener has to be set again.
        director().reset();
        director().setListener(&recorder);
    }

    // Without a transition too: a scene that asked to go cannot take it back before it goes.
    director().runWithScene(sceneWith<Splash>());
    frames(1);
    Ptr<Asker> late = make<Asker>();
    late->next = sceneWith<Splash>();
    director().runningScene()->addChild(late);
    // With no delay the timer fires in the next frame, after the menu was asked for but before
    // that frame's end brings it in.
    late->scheduleOnce(&Asker::ask, 0);
    Ptr<Scene> menu = sceneWith<Menu>();
    director().replaceScene(menu);  // a tap on home, between frames
    // Had the late request been kept, the second frame would have brought Splash back.
    frames(2);
    EXPECT_EQ(director().runningScene(), menu.get());

    // The scene being entered is not leaving: it may still cut its own transition short.
    Ptr<Asker> eager = make<Asker>();
    Ptr<Scene> splash = sceneWith<Splash>();
    eager->next = splash;
    Ptr<Scene> next = sceneWith<Menu>();
    next->addChild(eager);
    eager->scheduleOnce(&Asker::ask, 0.2f);
    director().replaceScene(TransitionFade::create(1.0, next));
    // The timer needs about 12 frames of the 60, so the request falls well inside the transition
    // and Splash takes over early.
    frames(20);
    EXPECT_EQ(director().runningScene(), splash.get());
}

TEST_F(DirectorTest, NoFramesRunWhileTheAnimationIsStopped) {
    Scene& scene = startScene();
    Ptr<Node> node = Node::create();
    scene.addChild(node);
    node->runAction(MoveBy::create(1.0, {60, 0}));
    const auto before = director().frameCount();
    director().stopAnimation();
    frames(100);
    EXPECT_EQ(director().frameCount(), before);
    EXPECT_FLOAT_EQ(node->position().x, 0);
    director().startAnimation();
    // One frame moves the node 60 / 60 = 1 point. The 100 frames asked for while stopped are not
    // made up.
    frames(1);
    EXPECT_NEAR(node->position().x, 1, 1e-3);
}

TEST_F(DirectorTest, TheWindowIsTheDesignSizeWhateverTheFrame) {
    // The frames differ in size and shape, one of them lying on its side, yet the window stays at
    // the design size.
    for (Size frame : {Size{320, 480}, Size{720, 1280}, Size{1536, 2048}, Size{480, 320}}) {
        director().view().setFrameSize(frame);
        director().view().setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
        EXPECT_EQ(director().winSize(), Size(320, 480));
    }
}

}  // namespace
}  // namespace eng

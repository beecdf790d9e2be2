#pragma once

#include <cstdlib>
#include <string>

#include "Classes/shell/AppDelegate.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "hosts/GameModule.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace game::test {

/// The real game on a real GLES2 context with the generated assets, started the way a phone
/// starts it: the first GL surface of 640 × 960 pixels. Each test runs in a process of its own, so
/// the application object (made once per process) is fresh for each.
class GameTest : public eng::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        module.setPaths(SNIFFLE_ASSETS_DIR, dataDir());
    }
    /// Sends the analytics hits to a local port nobody listens on.
    static void analyticsNowhere() { setenv("SNIFFLE_ANALYTICS_URL", "http://127.0.0.1:9/collect", 1); }
    void start() {
        module.surfaceCreated(640, 960);
        frames(1);
    }
    static constexpr host::TouchPhase kDown = host::TouchPhase::Began, kMove = host::TouchPhase::Moved,
                                      kUp = host::TouchPhase::Ended, kCancel = host::TouchPhase::Cancelled;
    /// One finger's touch phase at a window point (320 × 480 points), through the module.
    void touch(host::TouchPhase phase, float x, float y) {
        module.touches(phase, {{0, director().view().designToView({x, y})}});
    }
    /// One accelerometer reading (x in g), through the module.
    void tilt(double x) { module.tilt(x, 0, 0, 0); }
    /// The Back key, through the module.
    void back() { module.backKey(); }
    /// A message from the Java side's bridge, through the module.
    void message(const std::string& json) { module.bridgeMessage(json); }
    /// The running scene is a transition of `kind` lasting `duration` s, and when it is over the
    /// layer class `to` runs.
    ::testing::AssertionResult transitionsTo(const char* kind, double duration, const std::string& to) {
        if (!director().isInTransition()) {
            return ::testing::AssertionFailure()
                   << "no transition runs; the running layer is " << runningLayer();
        }
        auto* transition = static_cast<eng::TransitionScene*>(director().runningScene());
        if (std::string(transition->kind()) != kind || transition->duration() != duration) {
            return ::testing::AssertionFailure()
                   << transition->kind() << " of " << transition->duration() << " s runs";
        }
        advance(duration + 0.1);
        if (runningLayer() != to) {
            return ::testing::AssertionFailure() << runningLayer() << " runs after it";
        }
        return ::testing::AssertionSuccess();
    }
    /// Builds the scene of the layer class `Layer`, makes it the one that runs and draws a frame;
    /// returns the layer, for the test to look into.
    template <class Layer>
    Layer* runScene() {
        eng::Ptr<eng::Scene> scene = Layer::scene();
        auto* layer = static_cast<Layer*>(scene->children()[0].get());
        director().replaceScene(scene);
        frames(1);
        return layer;
    }
    std::string runningLayer() {
        return director().runningScene() ? director().runningScene()->layerClassName() : "";
    }
    std::size_t count(const std::string& kind, const std::string& field, const std::string& value) {
        std::size_t n = 0;
        for (const auto& e : recorder().ofKind(kind)) {
            n += e.field(field).asString() == value;
        }
        return n;
    }
    host::GameModule module;
};

}  // namespace game::test

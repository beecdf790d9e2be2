#pragma once

#include <cstdlib>

#include "Classes/AppDelegate.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "engine/storage/FileUtils.hpp"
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
        eng::FileUtils::instance().setAssetsDir(SNIFFLE_ASSETS_DIR);
    }
    /// Sends the analytics hits to a local port nobody listens on.
    static void analyticsNowhere() { setenv("SNIFFLE_ANALYTICS_URL", "http://127.0.0.1:9/collect", 1); }
    void start() {
        module.surfaceCreated(640, 960);
        frames(1);
    }
    /// A touch phase at a window point (320 × 480 points).
    void touch(const char* phase, float x, float y) {
        const eng::TouchDispatcher::Point p{0, director().view().designToView({x, y})};
        auto& d = eng::TouchDispatcher::instance();
        std::string name = phase;
        if (name == "down") {
            d.touchesBegan({p});
        } else if (name == "move") {
            d.touchesMoved({p});
        } else if (name == "cancel") {
            d.touchesCancelled({p});
        } else {
            d.touchesEnded({p});
        }
    }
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

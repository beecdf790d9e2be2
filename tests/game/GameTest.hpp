#pragma once

#include "Classes/AppDelegate.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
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
        } else {
            d.touchesEnded({p});
        }
    }
    std::string runningLayer() { return director().runningScene() ? director().runningScene()->layerClassName() : ""; }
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

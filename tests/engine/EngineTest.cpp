#include "tests/engine/EngineTest.hpp"

#include <cmath>

#include "engine/base/NotificationCenter.hpp"
#include "engine/base/Random.hpp"

namespace eng::test {

void EngineTest::SetUp() {
    Director::instance().reset();
    Director::instance().setView(std::make_unique<GLView>());
    setRandomSource(nullptr);
    NotificationCenter::instance().clear();
    auto sink = std::make_unique<CapturingLogSink>();
    log_ = sink.get();
    setLogSink(std::move(sink));
}

void EngineTest::TearDown() {
    Director::instance().reset();
    NotificationCenter::instance().clear();
    setLogSink(nullptr);
    log_ = nullptr;
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::instance().mainLoop(kFrame);
    }
}

void EngineTest::advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

Scene& EngineTest::startScene() {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    frames(1);
    return *scene;
}

}  // namespace eng::test

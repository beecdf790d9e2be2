/*
 * Gives each engine test a world of its own: captured log lines, recorded events, a new context
 * and a private temporary folder. Time is simulated, since frames() steps the director by a fixed
 * 1/60 s and advance() rounds seconds to such steps. Tear-down runs in the reverse order of
 * set-up, so the recorder and the log sink are still installed while the context's services are
 * destroyed.
 */
#include "tests/engine/EngineTest.hpp"

#include <cmath>
#include <stdexcept>

#include <unistd.h>

#include "engine/base/Random.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng::test {

std::vector<RecordedEvent> CollectingRecorder::ofKind(std::string_view kind) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sniffle-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    auto sink = std::make_unique<CapturingLogSink>();
    log_ = sink.get();
    setLogSink(std::move(sink));
    setEventRecorder(&recorder_);
    setRandomSource(nullptr);
    context_ = std::make_unique<EngineContext>();
    FileUtils::instance().setWritableDir(dataDir_.path());
}

void EngineTest::TearDown() {
    context_.reset();  // every service, torn down in reverse
    setEventRecorder(nullptr);
    setLogSink(nullptr);
    log_ = nullptr;
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::instance().mainLoop(kFrame);
    }
}

void EngineTest::advance(double seconds) {
    frames(static_cast<int>(std::lround(seconds * 60)));
}

Scene& EngineTest::startScene() {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    frames(1);
    // The local Ptr ends here, so the reference stays valid only while the director holds the
    // running scene.
    return *scene;
}

}  // namespace eng::test

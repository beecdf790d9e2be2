#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/EngineContext.hpp"
#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace eng::test {

/// Collects log lines so tests can check what was said.
class CapturingLogSink final : public LogSink {
public:
    void debug(std::string_view line) override { debugLines.emplace_back(line); }
    void error(std::string_view line) override { errorLines.emplace_back(line); }
    std::vector<std::string> debugLines;
    std::vector<std::string> errorLines;
};

/// Keeps every recorded service event.
class CollectingRecorder final : public EventRecorder {
public:
    void record(const RecordedEvent& event) override { events.push_back(event); }
    /// The events of one kind, in order.
    std::vector<RecordedEvent> ofKind(std::string_view kind) const;
    std::vector<RecordedEvent> events;
};

/// A fresh, empty folder under the system's temporary folder, removed at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The engine started without a window: a fresh engine context (every service new, the silent
/// recording audio engine among them), the default random source (seed 1), a capturing log, a
/// recorder for the services' events, a fresh writable directory. Time moves only through frames().
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    Director& director() { return Director::instance(); }
    /// Runs n frames of 1/60 s.
    void frames(int n);
    /// Runs round(seconds · 60) frames.
    void advance(double seconds);
    /// A plain scene made the running scene (one frame is run for it to take over).
    Scene& startScene();

    CapturingLogSink& log() { return *log_; }
    CollectingRecorder& recorder() { return recorder_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

private:
    CapturingLogSink* log_ = nullptr;
    CollectingRecorder recorder_;
    TempDir dataDir_;
    std::unique_ptr<EngineContext> context_;
};

}  // namespace eng::test

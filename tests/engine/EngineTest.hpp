#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

/// The engine started without a window: a fresh director, the default random source (seed 1), a
/// capturing log. Time moves only through frames().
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

private:
    CapturingLogSink* log_ = nullptr;
};

}  // namespace eng::test

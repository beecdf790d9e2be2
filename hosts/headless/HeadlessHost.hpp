#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Math.hpp"

namespace host {

struct HeadlessOptions {
    eng::Size frame{320, 480};
    std::filesystem::path dataDir;  ///< empty: a fresh temporary folder
    std::filesystem::path assetsDir;
    std::uint64_t seed = 1;
    std::filesystem::path script;  ///< empty: the built-in demo
    std::filesystem::path trace;   ///< empty: none (the demo writes one beside its pictures)
    std::string scene;             ///< empty: the splash; else the layer class to start at
    int character = 2;             ///< the character chosen when starting at a scene
};

/// Runs the game with no window: EGL surfaceless, fixed 1/60 s frames moved only by the script.
/// Returns the exit code: 0 after a normal end, 2 for a bad script (named by line on stderr),
/// 1 when the host cannot start. Once the script has run (to its end, to a command that could not
/// act, or to a stop signal) it ends the process itself with that code, leaving the freeing to
/// the system, except in a sanitizer's build.
int runHeadless(const HeadlessOptions& options);

/// The demo script: as much of the game as is built, with a screenshot of each stage into `dir`.
std::string demoScript(const std::filesystem::path& dir);

}  // namespace host

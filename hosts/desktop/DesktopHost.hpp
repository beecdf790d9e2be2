#pragma once

#include <filesystem>
#include <string>

#include "engine/base/Math.hpp"

namespace host {

struct DesktopOptions {
    eng::Size frame{540, 810};
    std::filesystem::path dataDir;  ///< empty: the per-user data folder
    std::filesystem::path assetsDir;
    std::string scene;  ///< empty: the splash; else the layer class to start at
    int character = 2;  ///< the character chosen when starting at a scene
    /// For tests: quit after this many seconds (0: run until the window closes) and save the last
    /// frame to this file first (empty: none).
    double quitAfter = 0;
    std::filesystem::path screenshotAtExit;
    /// The game's debug lines on the console too (errors always show).
    bool verbose = false;
};

/// True when a display (X11 or Wayland) is there to open a window on.
bool hasDisplay();

/// Plays the game in an SDL2 window with a GLES2 context. Mouse = one finger; hold Shift to keep a
/// second finger fixed where Shift was pressed (a pinch); Esc or Backspace = Back; arrow keys or
/// A/D = tilting while held; F12 = screenshot into the data folder; focus lost/regained =
/// background/foreground. Returns the exit code.
int runDesktop(const DesktopOptions& options);

/// The per-user data folder: $XDG_DATA_HOME/sniffle-clinic, else ~/.local/share/sniffle-clinic.
std::filesystem::path userDataFolder();

}  // namespace host

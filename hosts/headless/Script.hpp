#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"

namespace eng {
class HeadlessGLView;
class Renderer;
}  // namespace eng

namespace host {

/// What the host drives on the game's side: the entry points the Java side calls on a phone.
class Module {
public:
    virtual ~Module() = default;
    /// The GL surface was created (again) with this size in pixels.
    virtual void surfaceCreated(int width, int height) = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    /// A native entry called from the Java side ("ScaleMyView", "isAdColonyAdAvailable", …).
    virtual void javaEntry(const std::string& name, const std::string& argument) = 0;
};

/// A script line that cannot run: its number and what is wrong with it.
struct ScriptError {
    int line;
    std::string message;
};

/// Runs a headless-host script: one command per line, '#' starts a comment. Points are design
/// points of the 768 × 1024 art canvas (origin bottom-left), converted to view pixels. Time moves
/// in frames of 1/60 s and only when the script says so.
///
///   wait S | frames N | down/move/up/cancel X Y [ID] | tap X Y | drag X1 Y1 X2 Y2 S [STEPS]
///   back | tilt AX [AY AZ] | message TEXT | java NAME [ARG] | background | foreground
///   surface W H | random V... | screenshot FILE | dump FILE
class ScriptRunner {
public:
    ScriptRunner(Module& module, eng::HeadlessGLView& view, eng::Renderer& renderer);

    /// Checks every line, then runs them; a bad line stops the run before anything of it happens.
    /// Returns the first error, if any.
    std::optional<ScriptError> run(const std::string& text);
    /// Only checks: the first bad line, if any.
    std::optional<ScriptError> check(const std::string& text) const;
    /// Runs one line (for tests and the built-in demo); returns an error message, or empty.
    std::string runLine(const std::string& line);

    /// Advances n frames of 1/60 s.
    void frames(int n);
    /// Art-canvas point to view pixels.
    eng::Vec2 toView(eng::Vec2 canvasPoint) const;

private:
    std::string check(const std::vector<std::string>& words, const std::string& rest) const;
    void execute(const std::vector<std::string>& words, const std::string& rest);

    Module& module_;
    eng::HeadlessGLView& view_;
    eng::Renderer& renderer_;
};

}  // namespace host

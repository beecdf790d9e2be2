#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/platform/GLView.hpp"
#include "engine/render/Renderer.hpp"

namespace host {

/// The phases of a touch, as the platform reports them.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One finger: its id and where it is, in view pixels (origin top-left).
struct Finger {
    int id;
    eng::Vec2 pixel;
};

/// The one door into the game for every host (the JNI entries, the desktop window, the headless
/// host, the game tests): the same entry points the Java side calls on a phone, and nothing else.
/// Every call must come from the one thread that renders.
class Module {
public:
    virtual ~Module() = default;

    /// Where the game reads its assets and writes its files (settings, the captured picture).
    virtual void setPaths(const std::filesystem::path& assetsDir,
                          const std::filesystem::path& writableDir) = 0;
    /// Gives the game the view it draws on and starts a renderer on it; false (after a log line)
    /// when the renderer cannot start, and the game then has no screen.
    virtual bool setView(std::unique_ptr<eng::GLView> view) = 0;
    /// The renderer on the view, or null before setView (or after it failed).
    virtual eng::Renderer* renderer() = 0;
    /// The GL surface was created with this size in pixels: the first time it starts the game;
    /// later (the surface was made again) it restores the GL state. A size outside
    /// eng::kMinSurfaceSide … eng::kMaxSurfaceSide is refused with one line.
    virtual void surfaceCreated(int width, int height) = 0;
    /// One frame of `dt` seconds: actions, timers, a scene change, the drawing.
    virtual void frame(double dt) = 0;
    /// The time between frames the game asks for, in seconds (1/60).
    virtual double frameInterval() const = 0;
    /// A coordinate outside kTouchLow … kTouchHigh (an infinite one included) reaches the game as
    /// the nearer end of that range, and NaN as its low end, outside every view.
    virtual void touches(TouchPhase phase, const std::vector<Finger>& fingers) = 0;
    /// The view pixels a touch can have: what a screen delivers (a point on the largest surface, or
    /// one off its edge as a finger slides away) with room to spare. Every point of the range lies
    /// within a few thousand design points of the window, so what the game computes from a touch
    /// stays in range.
    static constexpr float kTouchLow = -static_cast<float>(eng::kMaxSurfaceSide);
    static constexpr float kTouchHigh = 2 * static_cast<float>(eng::kMaxSurfaceSide);
    virtual void backKey() = 0;
    /// An accelerometer reading in g, at `timestamp` seconds. The game hears at most one a frame:
    /// a second one before the next frame is held for it, and a third replaces the held one.
    virtual void tilt(double x, double y, double z, double timestamp) = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    /// A JSON text from the Java side's message bridge.
    virtual void bridgeMessage(const std::string& json) = 0;
    /// Replaces the running scene with a new one of the named layer class (at the end of the next
    /// frame), as if the player had reached it with `character` (2 or 3) chosen. False, with a line
    /// on the error output, for a name the game does not know.
    virtual bool startAt(const std::string& layerClass, int character) = 0;
    /// A native entry called from the Java side: "ScaleMyView" (with its argument),
    /// "isAdColonyAdAvailable", "AdColonyVideoShown"; other names are logged and ignored.
    virtual void javaEntry(const std::string& name, const std::string& argument) = 0;
};

/// The game behind the door.
class GameModule : public Module {
public:
    GameModule();
    ~GameModule() override;

    void setPaths(const std::filesystem::path& assetsDir, const std::filesystem::path& writableDir) override;
    bool setView(std::unique_ptr<eng::GLView> view) override;
    eng::Renderer* renderer() override { return renderer_.get(); }
    void surfaceCreated(int width, int height) override;
    void frame(double dt) override;
    double frameInterval() const override;
    void touches(TouchPhase phase, const std::vector<Finger>& fingers) override;
    void backKey() override;
    void tilt(double x, double y, double z, double timestamp) override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void bridgeMessage(const std::string& json) override;
    void javaEntry(const std::string& name, const std::string& argument) override;
    bool startAt(const std::string& layerClass, int character) override;

private:
    std::unique_ptr<eng::Renderer> renderer_;
    std::uint64_t lastTiltFrame_ = ~std::uint64_t{0};  ///< the frame a reading last reached the game in
    std::optional<eng::Acceleration> heldTilt_;        ///< the newest reading since, for the next frame
};

}  // namespace host

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/platform/GLView.hpp"
#include "engine/scene/Scheduler.hpp"

namespace eng {

class Scene;
class TransitionScene;

enum class Projection { TwoD };

/// The game's application object, as the director keeps it.
class Application {
public:
    virtual ~Application() = default;
};

/// Hears the director's scene changes (the headless host traces them).
class DirectorListener {
public:
    virtual ~DirectorListener() = default;
    /// `scene` became the running scene (for a transition: at its end).
    virtual void sceneChanged(Scene& scene) = 0;
    /// A transition to its in scene has started.
    virtual void transitionStarted(TransitionScene& transition) = 0;
};

/// Draws a frame of the running scene; the renderer installs one.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void drawFrame(Scene* running) = 0;
    /// Whether a new scene can be drawn now without waiting (for pictures still being decoded,
    /// say); asked once a frame while a scene change waits. It may use the call to get ready.
    virtual bool readyForNewScene() { return true; }
};

/// Runs the game: the running scene, the frame loop, the scheduler and the actions.
///
/// One frame (mainLoop): frame hooks run (services deliver what arrived), actions advance, then timers fire,
/// then a pending scene change happens (the old scene exits and is cleaned up, the new one enters), then the
/// frame is drawn. A scene asked for during a frame therefore takes over at the end of that frame and its own
/// actions and timers start on the next, unless the renderer is not ready for it yet: then the old scene
/// goes on (without touches) and the change happens at the end of the first frame the renderer is, or after
/// half a second at most (the first scene does not wait: nothing would be on the screen meanwhile).
class Director {
public:
    static Director& instance();

    /// The view the game draws on; the director owns it. Null restores a view without GL.
    void setView(std::unique_ptr<GLView> view);
    GLView& view() { return *view_; }
    /// The window size in points that every scene lays itself out by: the design size.
    Size winSize() const { return view_->designSize(); }

    void setProjection(Projection projection) { projection_ = projection; }
    Projection projection() const { return projection_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool displayStats() const { return displayStats_; }
    /// Seconds between frames the host aims for.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    /// No frames run while the animation is stopped (the application is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// The first scene; it takes over at the end of the next frame. With a running scene this
    /// is the same as replaceScene.
    void runWithScene(const Ptr<Scene>& scene);
    /// Replaces the running scene (directly, or through a TransitionScene) at the end of the frame.
    /// Null is ignored; a second call in the same frame wins. A scene that is being left changes
    /// nothing any more: a call from one of its timers or actions (a scene it asked to leave, or the
    /// old scene of a running transition) is dropped with a log line.
    void replaceScene(const Ptr<Scene>& scene);
    Scene* runningScene() const { return running_.get(); }
    /// True while a transition runs; touches are off then.
    bool isInTransition() const;
    /// True while a scene change asked for in an earlier frame waits for the renderer; touches
    /// are off then too.
    bool isWaitingForScene() const { return changeHeld_; }

    /// Runs one frame of dt seconds.
    void mainLoop(double dt);
    /// Simulated seconds and frames since the start (or the last reset).
    double totalTime() const { return totalTime_; }
    std::uint64_t frameCount() const { return frames_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }

    /// A function the frame loop calls first thing in every frame, with dt (services drain their
    /// queues here: HTTP answers, audio notices). `owner` is the key for removal.
    void addFrameHook(const void* owner, std::function<void(double dt)> hook);
    void removeFrameHooks(const void* owner);

    void setListener(DirectorListener* listener) { listener_ = listener; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }

    /// Ends the running scene (exit and cleanup), drops every timer and action and returns to the
    /// state at start-up; the view stays. Hosts call it on shutdown, tests between cases.
    void reset();

    /// Made by the engine context (or once for the process, without one): use instance().
    Director();
    /// Ends the running scene and frees the application object.
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// The application object (the game's delegate), owned here from its first surface on; it
    /// lives until the director does.
    void setApplication(std::unique_ptr<Application> application) { application_ = std::move(application); }
    Application* application() const { return application_.get(); }

private:
    /// The scene whose timer or action is running now, or null (a touch, a key, a host's call).
    Scene* callingScene() const;
    void applySceneChange();
    void finishTransition();

    struct FrameHook {
        const void* owner;
        std::function<void(double)> hook;
    };

    std::unique_ptr<GLView> view_;
    std::unique_ptr<Application> application_;
    std::vector<FrameHook> frameHooks_;  // a null owner: removed during the walk
    bool walkingHooks_ = false;
    Scheduler scheduler_;
    ActionManager actionManager_;
    Ptr<Scene> running_;
    Ptr<Scene> next_;
    bool changeHeld_ = false;
    int framesHeld_ = 0;
    DirectorListener* listener_ = nullptr;
    FrameRenderer* renderer_ = nullptr;
    Projection projection_ = Projection::TwoD;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
};

}  // namespace eng

#pragma once

#include "engine/scene/Director.hpp"

/// The application object: made once per engine, when the first GL surface exists, and kept by
/// the director. It sets up the director and runs the splash; it pauses and resumes frames and
/// sound around the background.
class AppDelegate final : public eng::Application {
public:
    /// The engine's application object, or null before the first surface.
    static AppDelegate* shared();

    /// The renderer's native initialisation entry: called each time the GL surface is created, with
    /// its size in pixels. The first call makes the application and runs it; later calls (the context
    /// was made again) restore the GL state and post "event_come_to_foreground".
    static void surfaceCreated(int width, int height);

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    AppDelegate() = default;
};

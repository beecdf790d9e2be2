/*
 * Brings the engine up on the first GL surface and restores it on later ones. surfaceCreated tells
 * the two cases apart by whether shared() finds an application in the director: the first call
 * stores a new one and launches it into the splash, a later call renews the GL state and notifies
 * listeners. The background and foreground methods work as a pair, stopping and restarting frames,
 * music and effects.
 */
#include "Classes/shell/AppDelegate.hpp"

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SoundSwitch.hpp"
#include "Classes/shell/SceneDirectory.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/NotificationCenter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/SettingsStore.hpp"

using namespace eng;

AppDelegate* AppDelegate::shared() {
    // The cast gives null while the director holds no application, and surfaceCreated takes that
    // as its sign of a first run.
    return dynamic_cast<AppDelegate*>(Director::instance().application());
}

void AppDelegate::surfaceCreated(int width, int height) {
    Director& director = Director::instance();
    if (!shared()) {
        SceneDirectory::install();  // the scenes move on by asking it for each other
        director.view().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        // The constructor is private, so std::make_unique could not be used here. The object must
        // be in the director before the next line, because shared() looks it up there.
        director.setApplication(std::unique_ptr<AppDelegate>(new AppDelegate()));
        shared()->applicationDidFinishLaunching();
        return;
    }
    // The GL context was made again: forget the GL state, rebuild shaders and textures.
    if (Renderer* renderer = Renderer::current()) {
        renderer->contextRecreated();
    }
    NotificationCenter::instance().post("event_come_to_foreground");
    director.setProjection(Projection::TwoD);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    director.setProjection(Projection::TwoD);
    director.view().setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
    SettingsStore& store = SettingsStore::shared();
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", false);
    store.flush();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(SceneDirectory::sceneNamed("SplashActivity"));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    audio().resumeBackgroundMusic();
    audio().resumeAllEffects();
    applySoundVolumes(SoundPlace::Foreground);
}

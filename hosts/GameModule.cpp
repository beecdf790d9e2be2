#include "hosts/GameModule.hpp"

#include <algorithm>
#include <cmath>

#include "Classes/bridge/demoClass.hpp"
#include "Classes/kit/Globals.hpp"
#include "Classes/shell/AppDelegate.hpp"
#include "Classes/shell/SceneDirectory.hpp"
#include "Classes/shell/SplashActivity.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"

namespace host {

GameModule::GameModule() {
    SceneDirectory::install();
}

GameModule::~GameModule() {
    eng::Director::instance().removeFrameHooks(&heldTilt_);
    if (renderer_) {
        eng::Director::instance().setRenderer(nullptr);
    }
}

void GameModule::setPaths(const std::filesystem::path& assetsDir, const std::filesystem::path& writableDir) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setAssetsDir(assetsDir);
    files.setWritableDir(writableDir);
    // Hosts give the paths before the first GL surface, whose making takes tens of milliseconds:
    // the first scene's pictures decode meanwhile. Once the game runs there is no first scene to
    // wait for (a phone may give the paths again each time the activity is made).
    if (!AppDelegate::shared()) {
        SplashActivity::preloadPictures();
    }
}

bool GameModule::setView(std::unique_ptr<eng::GLView> view) {
    eng::Director& director = eng::Director::instance();
    director.setRenderer(nullptr);
    renderer_.reset();
    eng::GLView& raw = *view;
    director.setView(std::move(view));
    auto renderer = std::make_unique<eng::Renderer>(raw);
    if (!renderer->init()) {
        eng::logError("module: the renderer cannot start on this view; nothing will be drawn");
        return false;
    }
    renderer_ = std::move(renderer);
    director.setRenderer(renderer_.get());
    return true;
}

void GameModule::surfaceCreated(int width, int height) {
    if (const std::string problem = eng::surfaceSizeProblem(width, height); !problem.empty()) {
        eng::logError(
            "module: a GL surface of %s is refused; %s", problem.c_str(),
            AppDelegate::shared() ? "the game keeps the surface it had" : "the game does not start");
        return;
    }
    if (AppDelegate::shared()) {
        // A surface made again: the view makes its own GL context again where it owns one.
        eng::Director::instance().view().recreateSurface(
            {static_cast<float>(width), static_cast<float>(height)});
    }
    AppDelegate::surfaceCreated(width, height);
}

void GameModule::frame(double dt) {
    eng::Director::instance().mainLoop(dt);
}

double GameModule::frameInterval() const {
    return eng::Director::instance().animationInterval();
}

void GameModule::touches(TouchPhase phase, const std::vector<Finger>& fingers) {
    std::vector<eng::TouchDispatcher::Point> points;
    points.reserve(fingers.size());
    auto clamped = [](float v) { return std::isnan(v) ? kTouchLow : std::clamp(v, kTouchLow, kTouchHigh); };
    for (const Finger& f : fingers) {
        points.push_back({f.id, {clamped(f.pixel.x), clamped(f.pixel.y)}});
    }
    eng::TouchDispatcher& d = eng::TouchDispatcher::instance();
    switch (phase) {
        case TouchPhase::Began:
            d.touchesBegan(points);
            break;
        case TouchPhase::Moved:
            d.touchesMoved(points);
            break;
        case TouchPhase::Ended:
            d.touchesEnded(points);
            break;
        case TouchPhase::Cancelled:
            d.touchesCancelled(points);
            break;
    }
}

void GameModule::backKey() {
    eng::dispatchBackKey();
}

void GameModule::tilt(double x, double y, double z, double timestamp) {
    // The games start a move for each reading and moves add up, so a sensor that reads faster
    // would steer faster: the game hears at most one reading a frame, the newest.
    eng::Director& director = eng::Director::instance();
    const eng::Acceleration reading{x, y, z, timestamp};
    if (lastTiltFrame_ != director.frameCount()) {
        lastTiltFrame_ = director.frameCount();
        eng::dispatchAcceleration(reading);
        return;
    }
    if (!heldTilt_) {
        // Delivered first thing in the next frame, before its actions and timers.
        director.addFrameHook(&heldTilt_, [this](double) {
            eng::Director& d = eng::Director::instance();
            d.removeFrameHooks(&heldTilt_);
            const eng::Acceleration held = *heldTilt_;
            heldTilt_.reset();
            lastTiltFrame_ = d.frameCount();
            eng::dispatchAcceleration(held);
        });
    }
    heldTilt_ = reading;
}

void GameModule::didEnterBackground() {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->applicationDidEnterBackground();
    }
}

void GameModule::willEnterForeground() {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->applicationWillEnterForeground();
    }
}

void GameModule::bridgeMessage(const std::string& json) {
    eng::MessageBridge::instance().receive(json);
}

bool GameModule::startAt(const std::string& layerClass, int character) {
    const int chosen = var_select_char;
    var_select_char = character;  // before the build: the scene reads it
    eng::Ptr<eng::Scene> scene = SceneDirectory::sceneNamed(layerClass);
    if (!scene) {
        var_select_char = chosen;
        std::string known;
        for (const std::string& name : SceneDirectory::names()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        eng::logError("module: there is no scene %s (the scenes are %s)", layerClass.c_str(), known.c_str());
        return false;
    }
    eng::Director::instance().replaceScene(scene);
    return true;
}

void GameModule::javaEntry(const std::string& name, const std::string& argument) {
    if (name == "ScaleMyView") {
        demoClass::ScaleMyView(argument);
    } else if (name == "isAdColonyAdAvailable") {
        demoClass::isAdColonyAdAvailable();
    } else if (name == "AdColonyVideoShown") {
        demoClass::AdColonyVideoShown();
    } else {
        eng::logError("java: there is no native entry named %s", name.c_str());
    }
}

}  // namespace host

#include "hosts/GameModule.hpp"

#include "Classes/AppDelegate.hpp"
#include "Classes/demoClass.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace host {

std::unique_ptr<eng::Renderer> installView(std::unique_ptr<eng::GLView> view) {
    eng::Director& director = eng::Director::instance();
    eng::GLView& raw = *view;
    director.setView(std::move(view));
    auto renderer = std::make_unique<eng::Renderer>(raw);
    if (!renderer->init()) {
        return nullptr;
    }
    director.setRenderer(renderer.get());
    return renderer;
}

void GameModule::surfaceCreated(int width, int height) {
    AppDelegate::surfaceCreated(width, height);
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

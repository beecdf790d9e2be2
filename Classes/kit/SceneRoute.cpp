/*
 * Passes a scene request to the one installed lookup function, a process-wide pointer that is null
 * until install() runs, and logs each request that yields no scene.
 */
#include "Classes/kit/SceneRoute.hpp"

#include "engine/platform/Log.hpp"

namespace {
SceneRoute::Finder g_finder = nullptr;
}  // namespace

eng::Ptr<eng::Scene> SceneRoute::sceneNamed(const std::string& layerClass) {
    eng::Ptr<eng::Scene> scene = g_finder ? g_finder(layerClass) : nullptr;
    if (!scene) {
        eng::logError("scene route: no scene %s to go to%s", layerClass.c_str(),
                      g_finder ? "" : " (no scene directory is installed)");
    }
    return scene;
}

void SceneRoute::install(Finder finder) {
    g_finder = finder;
}

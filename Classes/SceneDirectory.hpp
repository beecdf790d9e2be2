#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

/// Every scene of the game by its layer class's name, for hosts that start somewhere other than
/// the splash (a developer at work on one scene, a test).
struct SceneDirectory {
    /// A new scene of the named layer class, or null when there is none of that name.
    static eng::Ptr<eng::Scene> sceneNamed(const std::string& layerClass);
    /// The names sceneNamed knows, in the order the game reaches them.
    static std::vector<std::string> names();
};

#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

/// Every scene of the game by its layer class's name: the one place that knows them all. Scenes
/// move on through it (SceneRoute, installed at start-up), and hosts that start somewhere other
/// than the splash, the docs' scene list, the monkey and the benchmarks read its table. A new
/// scene is its class and one row here.
struct SceneDirectory {
    struct Entry {
        const char* name;                ///< the layer class, as scene events and `--scene` name it
        eng::Ptr<eng::Scene> (*make)();  ///< a new scene holding a new layer of the class
        bool takesCharacter;             ///< the scene shows the chosen character (2 or 3)
    };

    /// The table, in the order the game reaches the scenes.
    static const std::vector<Entry>& entries();
    /// A new scene of the named layer class, or null when there is none of that name.
    static eng::Ptr<eng::Scene> sceneNamed(const std::string& layerClass);
    /// The names sceneNamed knows, in the table's order.
    static std::vector<std::string> names();
    /// Lets the scenes ask for each other by name (SceneRoute).
    static void install();
};

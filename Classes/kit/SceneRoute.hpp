#pragma once

#include <string>

#include "engine/scene/Scene.hpp"

/// How one scene moves on to another without knowing it: it asks for the next scene by its layer
/// class's name ("HelloWorld", "FruitCollect", …). The game's scene directory, the one place that
/// knows every scene, answers: it is installed when the application starts.
struct SceneRoute {
    using Finder = eng::Ptr<eng::Scene> (*)(const std::string& layerClass);

    /// A new scene of the named layer class; null, with a line on the error output, when no
    /// directory is installed or it knows no scene of that name (the running scene then stays).
    static eng::Ptr<eng::Scene> sceneNamed(const std::string& layerClass);
    /// The directory's lookup; installing again replaces it.
    static void install(Finder finder);
};

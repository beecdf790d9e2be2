#pragma once

#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

/// The main menu. So far it only hands the Back key to the Java side; its picture, characters and
/// popup come with the main-menu scene.
class HelloWorld : public eng::Layer {
public:
    static eng::Ptr<eng::Scene> scene();
    bool init();
    void keyBackClicked() override;
};

/*
 * Builds the window-sized root node, empty or around one given layer, and reports the type name of
 * its first Layer child when it has one.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"

namespace eng {

Ptr<Scene> Scene::create() {
    return make<Scene>();
}

Ptr<Scene> Scene::createWith(const Ptr<Node>& layer) {
    if (!layer) {
        return nullptr;
    }
    Ptr<Scene> scene = create();
    scene->addChild(layer);
    return scene;
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The window size is read once here, at construction.
    setContentSize(Director::instance().winSize());
}

std::string Scene::layerClassName() const {
    for (const Ptr<Node>& child : children()) {
        if (dynamic_cast<const Layer*>(child.get())) {
            return child->typeName();
        }
    }
    return typeName();
}

}  // namespace eng

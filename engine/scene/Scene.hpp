#pragma once

#include <string>

#include "engine/scene/Node.hpp"

namespace eng {

/// The root of what the director shows: window-sized, its position its lower-left corner. A game
/// scene holds one layer of the game's class.
class Scene : public Node {
public:
    static Ptr<Scene> create();
    /// A new scene holding `layer`, or null when there is no layer (its build failed).
    static Ptr<Scene> createWith(const Ptr<Node>& layer);
    Scene();

    /// Class name of the scene's layer ("HelloWorld"), or of the scene itself when it holds none.
    virtual std::string layerClassName() const;

    /// True from the moment the director was asked to replace this scene: its timers and actions
    /// may still run (a transition shows it going), but they can no longer change the scene.
    bool isLeaving() const { return leaving_; }

private:
    friend class Director;
    bool leaving_ = false;
};

/// Makes a node of class T and runs its build step `bool init()`; a build that fails gives null
/// and the object is destroyed.
template <class T, class... Args>
Ptr<T> build(Args&&... args) {
    Ptr<T> node = make<T>(std::forward<Args>(args)...);
    return node->init() ? node : nullptr;
}

/// A scene holding a freshly built layer of class T; null when the build fails.
template <class T>
Ptr<Scene> sceneWith() {
    Ptr<T> layer = build<T>();
    return layer ? Scene::createWith(layer) : nullptr;
}

}  // namespace eng

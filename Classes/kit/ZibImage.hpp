#pragma once

#include <string>

#include "engine/actions/Action.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

/// Sprite helpers: each acts on the sprite it is given and adds no state to it.
struct ZibImage {
    /// A sprite of the image at (x, y), added to the parent at z-order 0.
    static eng::Sprite* imageAdd(eng::Node* parent, const std::string& file, float x, float y);
    /// Shows another image (through the texture cache) in the sprite's current texture rectangle.
    static void imageChange(eng::Sprite* sprite, const std::string& file);
    static void applyPosition(eng::Node* sprite, float x, float y) { sprite->setPosition(x, y); }
    static void applyRotation(eng::Node* sprite, float degrees) { sprite->setRotation(degrees); }
    static void applyScale(eng::Node* sprite, float s) { sprite->setScale(s); }
    static void applyScaleX(eng::Node* sprite, float s) { sprite->setScaleX(s); }
    static void applyScaleY(eng::Node* sprite, float s) { sprite->setScaleY(s); }
    static void applyFlipX(eng::Sprite* sprite, bool flip) { sprite->setFlipX(flip); }
    static void applyAnchorPoint(eng::Node* sprite, float ax, float ay) { sprite->setAnchorPoint({ax, ay}); }
    static void applyAction(eng::Node* sprite, const eng::Ptr<eng::Action>& action) {
        sprite->runAction(action);
    }
};

/// The same for plain layers.
struct ZibLayer {
    /// An empty window-sized layer (placed by its lower-left corner, scaling about its centre),
    /// added to the parent at z-order 0.
    static eng::Layer* layerAdd(eng::Node* parent);
    static void applyContentSize(eng::Node* layer, float w, float h) { layer->setContentSize({w, h}); }
    static void applyPosition(eng::Node* layer, float x, float y) { layer->setPosition(x, y); }
    static void applyAction(eng::Node* layer, const eng::Ptr<eng::Action>& action) {
        layer->runAction(action);
    }
};

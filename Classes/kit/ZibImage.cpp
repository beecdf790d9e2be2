/*
 * Creates sprites and layers and hands them to a parent. The raw pointer returned owns nothing, so
 * it may be used only while the parent or another owner keeps the node.
 */
#include "Classes/kit/ZibImage.hpp"

#include "engine/render/TextureCache.hpp"

using namespace eng;

Sprite* ZibImage::imageAdd(Node* parent, const std::string& file, float x, float y) {
    Ptr<Sprite> sprite = Sprite::create(file);
    sprite->setPosition(x, y);
    parent->addChild(sprite, 0);
    return sprite.get();
}

void ZibImage::imageChange(Sprite* sprite, const std::string& file) {
    sprite->setTexture(TextureCache::instance().addImage(file));
}

Layer* ZibLayer::layerAdd(Node* parent) {
    Ptr<Layer> layer = Layer::create();
    parent->addChild(layer, 0);
    return layer.get();
}

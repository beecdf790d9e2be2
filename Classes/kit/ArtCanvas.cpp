/*
 * Works out the window's stretch from the current window size on each call and applies it to new
 * sprites. Positions arrive already in window points, so addSprite() stretches only the picture.
 */
#include "Classes/kit/ArtCanvas.hpp"

#include "Classes/kit/ZibImage.hpp"
#include "engine/scene/Director.hpp"

using namespace eng;

float ArtCanvas::sx() {
    return Director::instance().winSize().width / 768;
}

float ArtCanvas::sy() {
    return Director::instance().winSize().height / 1024;
}

Sprite* ArtCanvas::addSprite(Node* parent, const std::string& file, Vec2 position, int z) {
    Sprite* sprite = ZibImage::imageAdd(parent, file, position.x, position.y);
    sprite->setScale(sx(), sy());
    if (z != 0) {
        parent->reorderChild(sprite, z);
    }
    return sprite;
}

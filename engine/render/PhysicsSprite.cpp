/*
 * Routes a sprite's position and rotation through its Box2D body when one is set, and through the
 * sprite's own stored values when none is.
 */
#include "engine/render/PhysicsSprite.hpp"

#include <box2d/box2d.h>

namespace eng {

Ptr<PhysicsSprite> PhysicsSprite::create(std::string_view file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Ptr<PhysicsSprite> PhysicsSprite::createWithTexture(Ptr<Texture2D> texture) {
    Ptr<PhysicsSprite> sprite = make<PhysicsSprite>();
    // A null texture gets an empty rectangle; the size is read before the move empties the
    // pointer.
    const Rect rect = texture ? Rect{{0, 0}, texture->size()} : Rect{};
    sprite->setTexture(std::move(texture));
    sprite->setTextureRect(rect);
    return sprite;
}

Vec2 PhysicsSprite::position() const {
    if (!body_) {
        return Sprite::position();
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x * ptmRatio_, p.y * ptmRatio_};
}

void PhysicsSprite::setPosition(Vec2 p) {
    if (!body_) {
        Sprite::setPosition(p);
        return;
    }
    // Keeps the body's angle while moving it; at the default ratio x = 64 points becomes 2 metres.
    body_->SetTransform(b2Vec2(p.x / ptmRatio_, p.y / ptmRatio_), body_->GetAngle());
}

float PhysicsSprite::rotation() const {
    return body_ ? -body_->GetAngle() * 180.0f / kPi : Sprite::rotation();
}

void PhysicsSprite::setRotation(float degrees) {
    if (!body_) {
        Sprite::setRotation(degrees);
        return;
    }
    body_->SetTransform(body_->GetPosition(), -degreesToRadians(degrees));
}

}  // namespace eng

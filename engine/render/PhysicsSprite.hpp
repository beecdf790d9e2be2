#pragma once

#include "engine/render/Sprite.hpp"

class b2Body;

namespace eng {

/// A sprite bound to a Box2D body: its position is the body's (metres × points-per-metre) and its
/// rotation the body's angle (Box2D turns counter-clockwise in radians, the engine clockwise in
/// degrees). Setting the sprite's position or rotation moves the body. The body belongs to its
/// world; the world must outlive the sprite's use of it.
class PhysicsSprite : public Sprite {
public:
    static Ptr<PhysicsSprite> create(std::string_view file);
    static Ptr<PhysicsSprite> createWithTexture(Ptr<Texture2D> texture);

    void setBody(b2Body* body) { body_ = body; }
    b2Body* body() const { return body_; }
    /// Points per metre (default 32).
    void setPtmRatio(float ratio) { ptmRatio_ = ratio; }
    float ptmRatio() const { return ptmRatio_; }

    using Sprite::setPosition;
    Vec2 position() const override;
    void setPosition(Vec2 p) override;
    float rotation() const override;
    void setRotation(float degrees) override;

private:
    b2Body* body_ = nullptr;
    float ptmRatio_ = 32;
};

}  // namespace eng

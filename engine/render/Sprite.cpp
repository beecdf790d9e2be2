#include "engine/render/Sprite.hpp"

#include "engine/platform/Log.hpp"

namespace eng {

Ptr<Sprite> Sprite::create(std::string_view file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture2D> texture) {
    const Rect rect = texture ? Rect{{0, 0}, texture->size()} : Rect{};
    return createWithTexture(std::move(texture), rect);
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture2D> texture, Rect rect) {
    Ptr<Sprite> sprite = make<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->setTextureRect(rect);
    return sprite;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame) {
    Ptr<Sprite> sprite = make<Sprite>();
    sprite->setDisplayFrame(frame.get());
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(Ptr<Texture2D> texture) {
    texture_ = std::move(texture);
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    texture_ = frame->texturePtr();
    setTextureRect(frame->rect());
}

void Sprite::displayFrame(Ref* frame) {
    setDisplayFrame(dynamic_cast<SpriteFrame*>(frame));
}

const std::string& Sprite::imageName() const {
    static const std::string kNone;
    return texture_ ? texture_->fileName() : kNone;
}

Quad Sprite::quad(const AffineTransform& toWorld) const {
    const Size size = contentSize();
    const float tw =
        texture_ && texture_->pixelsWide() > 0 ? static_cast<float>(texture_->pixelsWide()) : 1.0f;
    const float th =
        texture_ && texture_->pixelsHigh() > 0 ? static_cast<float>(texture_->pixelsHigh()) : 1.0f;
    float left = rect_.minX() / tw, right = rect_.maxX() / tw;
    // Texture rows run from the top of the image: the rectangle's top is its origin.
    float top = rect_.minY() / th, bottom = rect_.maxY() / th;
    if (flipX_) {
        std::swap(left, right);
    }
    if (flipY_) {
        std::swap(top, bottom);
    }
    const unsigned alpha = opacity();
    const Color3B tint = color();
    const auto channel = [alpha](unsigned c) { return static_cast<std::uint8_t>((c * alpha + 127) / 255); };
    const std::uint8_t r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
    const auto a = static_cast<std::uint8_t>(alpha);
    const auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = toWorld.apply(Vec2{x, y});
        return Vertex{p.x, p.y, u, v, r, g, b, a};
    };
    return Quad{{corner(0, 0, left, bottom), corner(size.width, 0, right, bottom),
                 corner(0, size.height, left, top), corner(size.width, size.height, right, top)}};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || texture_->isEmpty() || rect_.isEmpty()) {
        return;
    }
    const bool opaque = texture_->isOpaque() && opacity() == 255 && blend_ == BlendFunc{};
    renderer.drawQuad(texture_->name(), blend_, quad(toWorld), opaque);
}

Ptr<SpriteBatchNode> SpriteBatchNode::create(std::string_view file, std::size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

Ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Ptr<Texture2D> texture, std::size_t capacity) {
    return Ptr<SpriteBatchNode>(new SpriteBatchNode(std::move(texture), capacity));
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (children().size() > capacity_) {
        capacity_ = children().size() * 2;  // grows like a vector; nothing is refused
    }
    Node::visit(renderer, parentToWorld);
}

}  // namespace eng

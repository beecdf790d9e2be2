#include "engine/render/Sprite.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/platform/Log.hpp"

namespace eng {

Ptr<Sprite> Sprite::create(std::string_view file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture2D> texture) {
    // Measured before the pointer is moved away on the next line; a null texture gives an empty
    // rectangle.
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
    // A null frame leaves the current picture in place; displayFrame() relies on this, as its cast
    // gives null for an object of another type.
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
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return texture_ ? texture_->fileName() : kNone;
}

namespace {
bool g_tightQuads = true;

// A picture's visible box one texel wider: linear filtering reaches that far.
Rect withFilterMargin(Rect box) {
    return {box.minX() - 1, box.minY() - 1, box.size.width + 2, box.size.height + 2};
}
}  // namespace

void Sprite::setTightQuads(bool tight) {
    g_tightQuads = tight;
}

Quad Sprite::quad(const AffineTransform& toWorld) const {
    const Size size = contentSize();
    Quad out;
    cornersOf(0, 0, size.width, size.height, toWorld, &out);
    return out;
}

// The corners of [x0, x1) × [y0, y1) of the content box (content points, origin bottom-left),
// with the texture coordinates the whole quad gives those points. Quads that meet at an edge
// given by the same numbers have the same corners there: no pixel is drawn twice or left out.
void Sprite::cornersOf(float x0, float y0, float x1, float y1, const AffineTransform& toWorld, Quad* out,
                       const Texture2D::TexCoords* coords) const {
    const Size size = contentSize();
    const Texture2D::TexCoords at = coords     ? *coords
                                    : texture_ ? texture_->texCoords()
                                               : Texture2D::TexCoords{0, 0, 1, 1};
    float left = at.u(rect_.minX()), right = at.u(rect_.maxX());
    // Texture rows run from the top of the image: the rectangle's top is its origin.
    float top = at.v(rect_.minY()), bottom = at.v(rect_.maxY());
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
    const float w = size.width > 0 ? size.width : 1.0f;
    const float h = size.height > 0 ? size.height : 1.0f;
    const auto corner = [&](float x, float y) {
        const Vec2 p = toWorld.apply(Vec2{x, y});
        return Vertex{p.x, p.y, left + (right - left) * (x / w), bottom + (top - bottom) * (y / h), r, g,
                      b,   a};
    };
    *out = Quad{{corner(x0, y0), corner(x1, y0), corner(x0, y1), corner(x1, y1)}};
}

bool Sprite::drawsVisibleBoxOnly() const {
    const bool leavesClearPixels = blend_.dst == GL_ONE_MINUS_SRC_ALPHA || blend_.dst == GL_ONE;
    return g_tightQuads && leavesClearPixels;
}

bool Sprite::visibleQuad(const AffineTransform& toWorld, Quad* out) const {
    if (!drawsVisibleBoxOnly() || !texture_ || rect_.isEmpty()) {
        if (texture_ && texture_->isOnPage()) {
            // A rectangle larger than the picture stops at its border: its neighbours on the page lie beyond.
            return quadOfTexels({-1, -1, texture_->size().width + 2, texture_->size().height + 2}, toWorld,
                                out);
        }
        *out = quad(toWorld);
        return true;
    }
    // The visible box with its filter margin, within the rectangle.
    const Rect box = texture_->visibleBox();
    return !box.isEmpty() && quadOfTexels(withFilterMargin(box), toWorld, out);
}

bool Sprite::quadOfTexels(Rect texels, const AffineTransform& toWorld, Quad* out,
                          const Texture2D::TexCoords* at) const {
    const Size size = contentSize();
    const float x0 = std::max(rect_.minX(), texels.minX()), x1 = std::min(rect_.maxX(), texels.maxX());
    const float y0 = std::max(rect_.minY(), texels.minY()), y1 = std::min(rect_.maxY(), texels.maxY());
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    // As shares of the rectangle: across from its left, down from its top.
    float a0 = (x0 - rect_.minX()) / rect_.size.width, a1 = (x1 - rect_.minX()) / rect_.size.width;
    float d0 = (y0 - rect_.minY()) / rect_.size.height, d1 = (y1 - rect_.minY()) / rect_.size.height;
    if (flipX_) {
        std::tie(a0, a1) = std::pair{1 - a1, 1 - a0};
    }
    // Content points run up from the bottom; unflipped, the rectangle's top is the content's top.
    float b0 = 1 - d1, b1 = 1 - d0;
    if (flipY_) {
        b0 = d0;
        b1 = d1;
    }
    cornersOf(a0 * size.width, b0 * size.height, a1 * size.width, b1 * size.height, toWorld, out, at);
    return true;
}

void Sprite::drawBands(Renderer& renderer, const AffineTransform& toWorld, bool plain) const {
    // What visibleQuad() draws: the visible box with its filter margin, or the whole rectangle.
    Rect drawn = rect_;
    if (drawsVisibleBoxOnly()) {
        const Rect box = texture_->visibleBox();
        if (box.isEmpty()) {
            return;
        }
        drawn = withFilterMargin(box);
    }
    for (std::size_t i = 0; i < texture_->bandCount(); ++i) {
        const Texture2D::Band band = texture_->band(i);
        const float top = std::max(band.top, drawn.minY()), bottom = std::min(band.bottom, drawn.maxY());
        Quad quad;
        if (bottom > top &&
            quadOfTexels({drawn.minX(), top, drawn.size.width, bottom - top}, toWorld, &quad, &band.at)) {
            renderer.drawQuad(band.name, blend_, quad, plain && band.opaque);
        }
    }
}

// Needs a texture, which draw() has checked before calling.
bool Sprite::opaqueInterior(const AffineTransform& toWorld, Quad* out) const {
    const Rect box = texture_->opaqueBox();
    return g_tightQuads && !box.isEmpty() && quadOfTexels(box, toWorld, out);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || texture_->isEmpty() || rect_.isEmpty()) {
        return;
    }
    const bool plain = opacity() == 255 && blend_ == BlendFunc{};
    const bool opaque = plain && texture_->isOpaque();
    if (texture_->bandCount() > 1) {
        drawBands(renderer, toWorld, plain);
        return;
    }
    Quad visible;
    if (!visibleQuad(toWorld, &visible)) {
        return;
    }
    Quad interior;
    if (plain && !opaque && renderer.usesDepthPass() && opaqueInterior(toWorld, &interior)) {
        renderer.drawQuad(texture_->name(), blend_, visible, interior);
    } else {
        renderer.drawQuad(texture_->name(), blend_, visible, opaque);
    }
}

Ptr<SpriteBatchNode> SpriteBatchNode::create(std::string_view file, std::size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

Ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Ptr<Texture2D> texture, std::size_t capacity) {
    return Ptr<SpriteBatchNode>(new SpriteBatchNode(std::move(texture), capacity));
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Checked on each visit, not when a child is added: 30 children over a capacity of 29 make it
    // 60.
    if (children().size() > capacity_) {
        capacity_ = children().size() * 2;  // grows like a vector; nothing is refused
    }
    Node::visit(renderer, parentToWorld);
}

}  // namespace eng

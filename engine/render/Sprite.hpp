#pragma once

#include <string_view>

#include "engine/actions/Animate.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// A textured rectangle. The texture rectangle (pixels of the texture, origin top-left) decides
/// the content size; colour tints multiply and opacity scales colour and alpha. Anchored at its
/// centre by default.
class Sprite : public Node, public FrameDisplay {
public:
    /// A sprite of the whole asset image (an empty sprite, and one log line, when it is missing).
    static Ptr<Sprite> create(std::string_view file);
    static Ptr<Sprite> createWithTexture(Ptr<Texture2D> texture);
    static Ptr<Sprite> createWithTexture(Ptr<Texture2D> texture, Rect rect);
    static Ptr<Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame);
    Sprite();

    Texture2D* texture() const { return texture_.get(); }
    /// Changes the texture and keeps the texture rectangle: a bigger picture shows through the old
    /// rectangle, a smaller one is stretched to it.
    void setTexture(Ptr<Texture2D> texture);
    Rect textureRect() const { return rect_; }
    /// Sets the rectangle and, from its size, the content size.
    void setTextureRect(Rect rect);
    /// Shows a frame: its texture and its rectangle.
    void setDisplayFrame(SpriteFrame* frame);
    void displayFrame(Ref* frame) override;
    /// The asset file of the texture, or empty (the scene dump's "image").
    const std::string& imageName() const;

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    /// The quad of the whole texture rectangle, in window points.
    Quad quad(const AffineTransform& nodeToWorld) const;
    /// The part of that quad that can change a pixel, which is what draw() sends: with a blend
    /// that leaves the screen as it is under a fully transparent pixel (the usual ones), the
    /// quad shrinks to the texture's visible box, one texel wider for the filtering, with the same
    /// mapping of texels to pixels, so the screen gets the same pixels for less fill. False when
    /// nothing of the sprite can show.
    bool visibleQuad(const AffineTransform& nodeToWorld, Quad* out) const;
    /// Whether draw() shrinks quads and draws large opaque interiors of translucent pictures in
    /// the renderer's opaque pass (on by default; off compares with plain drawing).
    static void setTightQuads(bool tight);

private:
    /// The corners of [x0, x1) × [y0, y1) of the content box, with texture coordinates as `at`
    /// maps pixels (the texture's own when null).
    void cornersOf(float x0, float y0, float x1, float y1, const AffineTransform& toWorld, Quad* out,
                   const Texture2D::TexCoords* at = nullptr) const;
    /// The quad of `texels` (pixels of the texture, rows from the top) within the texture
    /// rectangle; false when they do not meet.
    bool quadOfTexels(Rect texels, const AffineTransform& toWorld, Quad* out,
                      const Texture2D::TexCoords* at = nullptr) const;
    /// Draws a picture kept in bands of rows: a quad for each band, of its rows within what
    /// visibleQuad() would draw, the opaque ones in the renderer's opaque pass.
    void drawBands(Renderer& renderer, const AffineTransform& toWorld, bool plain) const;
    /// True when the sprite draws only its picture's visible box (tight quads on, and a blend that
    /// leaves clear pixels clear); else it draws its whole rectangle.
    bool drawsVisibleBoxOnly() const;
    /// The quad of the texture's opaque box, when drawing it apart is worth it.
    bool opaqueInterior(const AffineTransform& toWorld, Quad* out) const;

    Ptr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
};

/// Sprites of one texture drawn together: the batch's children share its texture, so they go out
/// in one draw call. `capacity` is a hint; the batch grows past it.
class SpriteBatchNode : public Node {
public:
    static Ptr<SpriteBatchNode> create(std::string_view file, std::size_t capacity = 29);
    static Ptr<SpriteBatchNode> createWithTexture(Ptr<Texture2D> texture, std::size_t capacity = 29);

    Texture2D* texture() const { return texture_.get(); }
    std::size_t capacity() const { return capacity_; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    SpriteBatchNode(Ptr<Texture2D> texture, std::size_t capacity)
        : texture_(std::move(texture)), capacity_(capacity) {}
    Ptr<Texture2D> texture_;
    std::size_t capacity_;
};

}  // namespace eng

#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/platform/GL.hpp"
#include "engine/render/Image.hpp"

namespace eng {

/// One GL texture that many small pictures share, so that sprites of different pictures still go
/// out in one draw call. Pictures are packed on shelves (rows of a height) and each one has a
/// border of one texel, a copy of its edge pixels: linear filtering at a picture's edge reads that
/// border, as it would read the edge again on a texture of its own (clamped), and never a
/// neighbour.
///
/// A place freed by a picture that goes is taken by the next that fits it on its shelf, and empty
/// shelves side by side become a shelf of another height. Pages are kept alive by the pictures on
/// them.
///
/// A page is only as tall as its shelves need and as wide as its pictures reach, each in steps of
/// kRowStep texels up to kSize, so one with a few pictures costs little memory. Its texture is
/// made with the first picture's pixels (the next frame after a scene is built, so with all its
/// places reserved) and is not made again in that context: a page that is drawn from takes new
/// pictures only within the rows and columns it has (remaking it would stall the frames that use
/// it). After a context loss it is made again (forgetAll, then each picture puts its pixels back).
class TexturePage {
public:
    /// The most a page is, each way: small enough to be cheap on any phone, large enough for a
    /// scene's small pictures to fill one or two.
    static constexpr int kSize = 1024;
    static constexpr int kRowStep = 128;
    /// Pictures up to this size each way go on pages; larger ones are not worth the room.
    static constexpr int kLargestPicture = 384;

    /// Where a picture sits: the first texel of its pixels (inside the border) and its size.
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    TexturePage();
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    /// Room for a picture of `width` × `height` pixels, or false when the page has none.
    bool reserve(int width, int height, Place* place);
    /// The picture at `place` has gone: its room is free for another.
    void release(const Place& place);
    /// Copies premultiplied pixels of the place's size into it, with their border.
    void put(const Place& place, const Image& image);
    /// Copies a picture, border and all, from its place on another page to `to` here (a picture
    /// moving); false when GL cannot read that page (its pixels must then come from elsewhere).
    bool copy(const TexturePage& from, const Place& at, const Place& to);
    /// The GL texture (0 until the first put in this context).
    GLuint name() const { return name_; }
    /// Its rows.
    int height() const { return height_; }
    /// Its columns: those of its texture, or before that those it would be made with now.
    int width() const { return name_ ? width_ : widthNeeded(); }
    /// The bytes its texture takes, or will (4 a texel).
    std::size_t bytes() const {
        return static_cast<std::size_t>(width()) * static_cast<std::size_t>(height_) * 4;
    }
    /// Pictures on the page.
    int pictures() const { return pictures_; }
    /// The share of the page its pictures' places take, 0 to 1.
    double fullness() const {
        return static_cast<double>(usedArea_) / (static_cast<double>(width()) * static_cast<double>(height_));
    }

    /// After a context loss: every page's texture died with the old context.
    static void forgetAll();
    /// Pages alive, and the bytes of their textures (4 a texel).
    static std::size_t liveCount();
    static std::size_t liveBytes();

private:
    struct Span {
        int x;
        int width;
        bool used;
    };
    struct Shelf {
        int y;
        int height;
        std::vector<Span> spans;  // left to right, covering the whole width
    };
    /// A new shelf of `rows`: over empty shelves, or above the last (within the texture's rows once
    /// it is made); null when there is no room for it.
    Shelf* newShelf(int rows);
    /// The columns the places taken reach, in steps of kRowStep.
    int widthNeeded() const;
    /// The columns a new shelf spans: the texture's once it is made, else all.
    int shelfWidth() const { return name_ ? width_ : kSize; }
    /// Makes the texture as wide as its places need and takes the columns beyond off every shelf.
    void makeTexture();

    std::vector<Shelf> shelves_;  // bottom to top
    int top_ = 0;                 // first row above the last shelf
    int pictures_ = 0;
    long usedArea_ = 0;      // texels of the places taken, borders included
    int height_ = kRowStep;  // rows the shelves need, and the texture has once made
    int width_ = kSize;      // columns the texture has, once made
    GLuint name_ = 0;
};

}  // namespace eng

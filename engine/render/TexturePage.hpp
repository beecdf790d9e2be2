#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/platform/GL.hpp"
#include "engine/render/Image.hpp"

namespace eng {

/// A new GL texture, bound, that samples linearly and clamps at its edges: how pictures are drawn.
GLuint newPictureTexture();

/// One GL texture that many small pictures share, so that sprites of different pictures still go
/// out in one draw call. Pictures are packed on shelves (rows of a height) and each one has a
/// border of one texel, a copy of its edge pixels: linear filtering at a picture's edge reads that
/// border, as it would read the edge again on a texture of its own (clamped), and never a
/// neighbour.
///
/// A place freed by a picture that goes is taken by the next that fits it on its shelf. Pages are
/// kept alive by the pictures on them; the GL texture is made on the first upload, and made again
/// after a context loss (forgetAll, then each picture puts its pixels back).
class TexturePage {
public:
    /// Pages are square, of this many pixels a side: small enough to be cheap on any phone, a
    /// scene's small pictures fill one or two.
    static constexpr int kSize = 1024;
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
    /// The GL texture (0 until the first put in this context).
    GLuint name() const { return name_; }
    /// Pictures on the page.
    int pictures() const { return pictures_; }

    /// After a context loss: every page's texture died with the old context.
    static void forgetAll();
    /// Pages alive, each kSize × kSize × 4 bytes.
    static std::size_t liveCount();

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
    void makeTexture();

    std::vector<Shelf> shelves_;  // bottom to top
    int top_ = 0;                 // first row above the last shelf
    int pictures_ = 0;
    GLuint name_ = 0;
};

}  // namespace eng

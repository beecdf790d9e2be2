#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.hpp"

namespace eng {

struct PixelFacts;

/// How a texture keeps its texels in GL.
enum class TexelFormat {
    Rgba8888,  ///< premultiplied RGBA, 8 bits a channel (4 bytes a texel)
    Rgb565,    ///< opaque pictures: 5, 6 and 5 bits, dithered (2 bytes a texel)
};

/// Whether a decoded picture is packed for a texture of its own (Texels) or kept as pixels
/// (an Image, for a shared page or for the caller).
enum class TexelPacking { Keep, Compact };

/// A picture's texels as a texture of its own holds them: only the part of the picture that can
/// show, in the smallest format that draws it the same.
///
/// - A picture of one colour keeps one texel: sampled anywhere, a clamped texture of one texel
///   gives that colour, as the whole picture would.
/// - Else a picture with transparent margins keeps its visible box and one texel around it where
///   the picture goes on: that texel is transparent, as is everything beyond it, so clamping at
///   the edge of what is kept samples what the whole picture has there (transparent black), and
///   every pixel drawn is the same.
/// - A picture whose every pixel is fully opaque is kept as RGB565 with a 4 × 4 ordered (Bayer)
///   dither: a gradient, which would band at 32 levels, keeps its mean colour to within rounding,
///   at a pattern of one level (not seen at a texel a pixel); black, white and the few colours on
///   the 565 grid stay exact. What texel values decide (the opaque and visible boxes, a sprite's
///   opaqueness) is found before packing, from the 8-bit pixels.
/// - A picture with a run of at least kFlatRows rows each of one colour (a sky's gradient above
///   and below its clouds, a road's) or, if it is not opaque, of at least kBandRows rows that are
///   fully opaque (a street under a skyline, a room around a window) is kept in bands of rows,
///   each a texture of its own drawn by a quad of its own: a run of rows of one colour as a column
///   of one texel a row, exactly (a clamped texture one texel wide samples that texel across the
///   whole row, and rows blend into each other as the picture's do), a run of opaque rows as
///   RGB565 (as above, dithered where the whole picture would be) and the rows between as
///   translucent pictures are (their visible box). A band keeps one row
///   beyond the rows it draws where it meets another, so linear filtering at its edge reads the
///   rows the whole picture has there; at the picture's edges it clamps as the whole picture does.
struct Texels {
    /// The fewest rows a fully opaque band takes: fewer are not worth a quad and a texture.
    static constexpr int kBandRows = 64;
    /// The fewest rows of one colour each a band takes.
    static constexpr int kFlatRows = 32;

    TexelFormat format = TexelFormat::Rgba8888;
    /// The picture's size, in pixels.
    int pictureWidth = 0;
    int pictureHeight = 0;
    /// The part kept: its first texel in the picture (rows from the top) and its size.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Rows from the top, no padding: 4 bytes a texel (RGBA), or 2 (a native 16-bit 565 word).
    std::vector<std::uint8_t> bytes;
    /// The rows of the picture (from the top) this part draws: all of them but in bands.
    int drawTop = 0;
    int drawBottom = 0;
    /// Every texel it keeps is fully opaque.
    bool opaque = false;
    /// A picture kept in bands: the bands below this one, top to bottom (their own `bands` empty).
    std::vector<Texels> bands;

    static std::size_t bytesPerTexel(TexelFormat format) { return format == TexelFormat::Rgb565 ? 2 : 4; }
    std::size_t byteCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerTexel(format);
    }
    /// The bytes of this part and of the bands below it.
    std::size_t allBytes() const {
        std::size_t all = byteCount();
        for (const Texels& band : bands) {
            all += band.byteCount();
        }
        return all;
    }
};

/// Packs premultiplied pixels whose facts are `facts` (pixelFactsOf) as described above. The
/// image is taken: a picture kept whole as RGBA8888 keeps its pixel buffer.
Texels packTexels(Image image, const PixelFacts& facts);

}  // namespace eng

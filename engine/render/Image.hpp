#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Pixels in memory: RGBA, 8 bits a channel, rows from the top, premultiplied alpha unless said.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

/// The size a PNG's header gives, without decoding its pixels (what decodePng refuses of a
/// header, this refuses too).
std::optional<ImageSize> pngSize(std::string_view bytes, std::string* error);

/// Decodes PNG bytes (any colour type libpng reads) to premultiplied RGBA. On failure returns
/// nothing and says why in `error`. A plain PNG goes through decodePlainPng, the rest through
/// libpng.
std::optional<Image> decodePng(std::string_view bytes, std::string* error);

/// The pictures the game ships, decoded without libpng where the build has libdeflate: 8-bit RGBA
/// or RGB, not interlaced, with no chunk that could change a pixel (colour space, palette,
/// transparency). Every checksum is checked. Nothing for anything else, or for any fault, which
/// libpng then reads, or names, as it always has. The same pixels as libpng.
std::optional<Image> decodePlainPng(std::string_view bytes);

/// libpng alone: what decodePng does with a PNG that is not plain.
std::optional<Image> decodePngWithLibpng(std::string_view bytes, std::string* error);

/// Encodes premultiplied RGBA pixels (rows from the top) as a PNG with straight alpha.
std::optional<std::string> encodePng(const Image& premultiplied, std::string* error);

/// Rows from the bottom (as glReadPixels gives them) to rows from the top, in place.
void flipRows(Image& image);

}  // namespace eng

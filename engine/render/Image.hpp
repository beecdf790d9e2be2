#pragma once

#include <cstdint>
#include <filesystem>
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

/// A PNG file from outside the assets (one the game wrote, which anything could have replaced
/// since), decoded only when its first chunk gives sides of at most `maxSide` pixels and the file
/// is no larger than a picture of that size can be stored in (its pixels uncompressed, with room
/// for other chunks). So neither the bytes read nor the pixels decoded take more memory than a
/// picture of that size does, whatever the file holds or claims; the sides are read from the
/// file's first bytes, before anything else is. Nothing, with why in `error`, otherwise.
std::optional<Image> readPngFile(const std::filesystem::path& file, int maxSide, std::string* error);

/// Decodes PNG bytes (any colour type libpng reads) to premultiplied RGBA. On failure returns
/// nothing and says why in `error`. A plain PNG goes through decodePlainPng, the rest through
/// libpng.
std::optional<Image> decodePng(std::string_view bytes, std::string* error);

/// The pictures the game ships, decoded without libpng where the build has libdeflate: 8-bit RGBA,
/// RGB or palette (with or without transparency for its entries), not interlaced, with no other
/// chunk that could change a pixel (colour space, transparency for RGB). Every checksum is checked.
/// Nothing for anything else, or for any fault (an index past the palette), which libpng then
/// reads, or names, as it always has. The same pixels as libpng.
std::optional<Image> decodePlainPng(std::string_view bytes);

/// libpng alone: what decodePng does with a PNG that is not plain.
std::optional<Image> decodePngWithLibpng(std::string_view bytes, std::string* error);

/// Encodes premultiplied RGBA pixels (rows from the top) as a PNG with straight alpha.
std::optional<std::string> encodePng(const Image& premultiplied, std::string* error);

/// Rows from the bottom (as glReadPixels gives them) to rows from the top, in place.
void flipRows(Image& image);

}  // namespace eng

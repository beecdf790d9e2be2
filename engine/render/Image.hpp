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
/// nothing and says why in `error`.
std::optional<Image> decodePng(std::string_view bytes, std::string* error);

/// Encodes premultiplied RGBA pixels (rows from the top) as a PNG with straight alpha.
std::optional<std::string> encodePng(const Image& premultiplied, std::string* error);

/// Rows from the bottom (as glReadPixels gives them) to rows from the top, in place.
void flipRows(Image& image);

}  // namespace eng

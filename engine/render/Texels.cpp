#include "engine/render/Texels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/ImageDecoder.hpp"

namespace eng {
namespace {

// The 4 × 4 Bayer matrix: thresholds 0..15 spread so that any 2 × 2 block holds every quarter.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// For each threshold b and 8-bit value v: floor(v · levels / 255 + (2b + 1) / 32), the value on
// a grid of `levels` + 1 steps with the threshold's share of a step added before it is cut.
// Over the 16 thresholds the mean is v · levels / 255 to within rounding; 0 and 255 stay 0 and
// `levels` at every threshold.
template <int Levels>
constexpr std::array<std::array<std::uint8_t, 256>, 16> ditherTable() {
    std::array<std::array<std::uint8_t, 256>, 16> table{};
    for (int b = 0; b < 16; ++b) {
        for (int v = 0; v < 256; ++v) {
            table[static_cast<std::size_t>(b)][static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>((32 * v * Levels + 255 * (2 * b + 1)) / (32 * 255));
        }
    }
    return table;
}
constexpr auto kFiveBits = ditherTable<31>();
constexpr auto kSixBits = ditherTable<63>();

// The 565 words are written over the picture's own texels, front to back: each word goes where
// texels already read lay, so no second buffer is made.
std::vector<std::uint8_t> rgb565(Image image) {
    const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
    const std::uint8_t* from = image.rgba.data();
    std::uint8_t* to = image.rgba.data();
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x, from += 4, to += 2) {
            const auto b = static_cast<std::size_t>(kBayer[y & 3][x & 3]);
            const auto word = static_cast<std::uint16_t>((kFiveBits[b][from[0]] << 11) |
                                                         (kSixBits[b][from[1]] << 5) | kFiveBits[b][from[2]]);
            std::memcpy(to, &word, 2);  // GL reads 16-bit texels in the machine's byte order
        }
    }
    image.rgba.resize(w * h * 2);
    return std::move(image.rgba);
}

bool isOneColour(const Image& image) {
    const std::size_t texels = image.rgba.size() / 4;
    const std::uint8_t* first = image.rgba.data();
    for (std::size_t i = 1; i < texels; ++i) {
        if (std::memcmp(first, first + i * 4, 4) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Texels packTexels(Image image, const PixelFacts& facts) {
    Texels texels;
    texels.pictureWidth = image.width;
    texels.pictureHeight = image.height;
    texels.width = image.width;
    texels.height = image.height;
    if (image.empty()) {
        return texels;
    }
    if (isOneColour(image)) {
        texels.width = texels.height = 1;
        texels.bytes.assign(image.rgba.begin(), image.rgba.begin() + 4);
        return texels;
    }
    if (facts.opaque) {
        texels.format = TexelFormat::Rgb565;
        texels.bytes = rgb565(std::move(image));
        return texels;
    }
    // The visible box and a transparent texel around it, where the picture has one.
    const Rect box = facts.visibleBox;
    const int x0 = std::max(0, static_cast<int>(box.minX()) - 1);
    const int y0 = std::max(0, static_cast<int>(box.minY()) - 1);
    const int x1 = std::min(image.width, static_cast<int>(box.maxX()) + 1);
    const int y1 = std::min(image.height, static_cast<int>(box.maxY()) + 1);
    if (x0 == 0 && y0 == 0 && x1 == image.width && y1 == image.height) {
        texels.bytes = std::move(image.rgba);
        return texels;
    }
    texels.x = x0;
    texels.y = y0;
    texels.width = x1 - x0;
    texels.height = y1 - y0;
    const std::size_t rowBytes = static_cast<std::size_t>(texels.width) * 4;
    texels.bytes.resize(rowBytes * static_cast<std::size_t>(texels.height));
    for (int y = y0; y < y1; ++y) {
        std::memcpy(texels.bytes.data() + static_cast<std::size_t>(y - y0) * rowBytes,
                    image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(x0)) *
                                            4,
                    rowBytes);
    }
    return texels;
}

}  // namespace eng

#include "engine/render/Texels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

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

// Rows [top, bottom) of an opaque picture as RGB565, dithered by their place in the picture.
std::vector<std::uint8_t> rgb565(const Image& image, int top, int bottom) {
    const auto w = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> out(w * static_cast<std::size_t>(bottom - top) * 2);
    const std::uint8_t* from = image.rgba.data() + w * static_cast<std::size_t>(top) * 4;
    std::uint8_t* to = out.data();
    for (auto y = static_cast<std::size_t>(top); y < static_cast<std::size_t>(bottom); ++y) {
        for (std::size_t x = 0; x < w; ++x, from += 4, to += 2) {
            const auto b = static_cast<std::size_t>(kBayer[y & 3][x & 3]);
            const auto word = static_cast<std::uint16_t>((kFiveBits[b][from[0]] << 11) |
                                                         (kSixBits[b][from[1]] << 5) | kFiveBits[b][from[2]]);
            std::memcpy(to, &word, 2);  // GL reads 16-bit texels in the machine's byte order
        }
    }
    return out;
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

const std::uint8_t* rowOf(const Image& image, int y) {
    return image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4;
}

bool isOpaqueRow(const Image& image, int y) {
    const std::uint8_t* row = rowOf(image, y);
    for (int x = 0; x < image.width; ++x) {
        if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) {
            return false;
        }
    }
    return true;
}

// A row of one colour, not transparent (a transparent margin is the visible box's to leave out).
bool isFlatRow(const Image& image, int y) {
    const std::uint8_t* row = rowOf(image, y);
    if (row[3] == 0) {
        return false;
    }
    for (int x = 1; x < image.width; ++x) {
        if (std::memcmp(row, row + static_cast<std::size_t>(x) * 4, 4) != 0) {
            return false;
        }
    }
    return true;
}

enum class RunKind { Flat, Opaque };
struct Run {
    int top, bottom;
    RunKind kind;
};

// The runs [top, bottom) of rows `is` holds for, at least `least` rows long, among the rows not
// taken yet (which they then take).
void runsWhere(const std::function<bool(int)>& is, int least, RunKind kind, std::vector<bool>* taken,
               std::vector<Run>* runs) {
    const int height = static_cast<int>(taken->size());
    int from = -1;
    for (int y = 0; y <= height; ++y) {
        const bool in = y < height && !(*taken)[static_cast<std::size_t>(y)] && is(y);
        if (in && from < 0) {
            from = y;
        } else if (!in && from >= 0) {
            if (y - from >= least) {
                runs->push_back({from, y, kind});
                std::fill(taken->begin() + from, taken->begin() + y, true);
            }
            from = -1;
        }
    }
}

// The bands worth keeping apart, top to bottom: runs of at least Texels::kFlatRows rows of one
// colour each, then, among the other rows, runs of at least Texels::kBandRows fully opaque ones.
std::vector<Run> bandRuns(const Image& image) {
    std::vector<bool> taken(static_cast<std::size_t>(image.height), false);
    std::vector<Run> runs;
    runsWhere([&](int y) { return isFlatRow(image, y); }, Texels::kFlatRows, RunKind::Flat, &taken, &runs);
    runsWhere([&](int y) { return isOpaqueRow(image, y); }, Texels::kBandRows, RunKind::Opaque, &taken,
              &runs);
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.top < b.top; });
    return runs;
}

// Keeps the texels [x0, x1) × [y0, y1) of the picture as they are.
void keep(const Image& image, int x0, int y0, int x1, int y1, Texels* texels) {
    texels->x = x0;
    texels->y = y0;
    texels->width = x1 - x0;
    texels->height = y1 - y0;
    const std::size_t rowBytes = static_cast<std::size_t>(texels->width) * 4;
    texels->bytes.resize(rowBytes * static_cast<std::size_t>(texels->height));
    for (int y = y0; y < y1; ++y) {
        std::memcpy(texels->bytes.data() + static_cast<std::size_t>(y - y0) * rowBytes,
                    image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(x0)) *
                                            4,
                    rowBytes);
    }
}

// A band of translucent rows drawing [top, bottom): the visible box of the rows its filtering
// reads and a transparent texel around it where the picture goes on; one transparent texel when
// nothing there shows.
Texels translucentBand(const Image& image, int top, int bottom) {
    const int y0 = std::max(0, top - 1), y1 = std::min(image.height, bottom + 1);
    int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = rowOf(image, y);
        for (int x = 0; x < image.width; ++x) {
            if (row[static_cast<std::size_t>(x) * 4 + 3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    Texels band;
    band.drawTop = top;
    band.drawBottom = bottom;
    if (maxX < 0) {
        band.x = 0;
        band.y = top;
        band.width = band.height = 1;
        band.bytes.assign(4, 0);
        return band;
    }
    keep(image, std::max(0, minX - 1), std::max(y0, minY - 1), std::min(image.width, maxX + 2),
         std::min(y1, maxY + 2), &band);
    return band;
}

// The picture in bands: each run of rows of one colour as a column of a texel a row, each run of
// opaque rows as RGB565 (each drawing all but its edge rows where it meets another band), the
// rows between as translucent bands. An opaque band that meets a run of opaque rows of one colour
// also keeps that run's two rows nearest to it and draws the one of them the run leaves: they
// need no band between.
Texels inBands(const Image& image, const std::vector<Run>& runs) {
    std::vector<Texels> bands;
    int drawn = 0;  // the rows above are drawn
    const auto takes = [&](std::size_t i, int row) {
        return i < runs.size() && runs[i].kind == RunKind::Flat && rowOf(image, row)[3] == 255;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto [top, bottom, kind] = runs[i];
        Texels band;
        band.y = top;
        band.height = bottom - top;
        if (kind == RunKind::Flat) {
            band.width = 1;
            band.opaque = true;
            for (int y = top; y < bottom; ++y) {
                band.bytes.insert(band.bytes.end(), rowOf(image, y), rowOf(image, y) + 4);
                band.opaque = band.opaque && rowOf(image, y)[3] == 255;
            }
        } else {
            if (i > 0 && runs[i - 1].bottom == top && takes(i - 1, top - 1)) {
                band.y -= 2;
                band.height += 2;
            }
            if (i + 1 < runs.size() && runs[i + 1].top == bottom && takes(i + 1, bottom)) {
                band.height += 2;
            }
            band.format = TexelFormat::Rgb565;
            band.width = image.width;
            band.opaque = true;
            band.bytes = rgb565(image, band.y, band.y + band.height);
        }
        const int keptBottom = band.y + band.height;
        band.drawTop = band.y == 0 ? 0 : band.y + 1;
        band.drawBottom = keptBottom == image.height ? keptBottom : keptBottom - 1;
        if (band.drawTop > drawn) {
            bands.push_back(translucentBand(image, drawn, band.drawTop));
        }
        drawn = band.drawBottom;
        bands.push_back(std::move(band));
    }
    if (drawn < image.height) {
        bands.push_back(translucentBand(image, drawn, image.height));
    }
    Texels first = std::move(bands.front());
    first.bands.assign(std::make_move_iterator(bands.begin() + 1), std::make_move_iterator(bands.end()));
    return first;
}

}  // namespace

Texels packTexels(Image image, const PixelFacts& facts) {
    Texels texels;
    texels.pictureWidth = image.width;
    texels.pictureHeight = image.height;
    texels.width = image.width;
    texels.height = image.height;
    texels.drawBottom = image.height;
    if (image.empty()) {
        return texels;
    }
    if (isOneColour(image)) {
        texels.width = texels.height = 1;
        texels.bytes.assign(image.rgba.begin(), image.rgba.begin() + 4);
        return texels;
    }
    const std::vector<Run> runs = bandRuns(image);
    const bool flatRows =
        std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.kind == RunKind::Flat; });
    if (facts.opaque && !flatRows) {
        texels.format = TexelFormat::Rgb565;
        texels.opaque = true;
        texels.bytes = rgb565(image, 0, image.height);
        return texels;
    }
    if (!runs.empty()) {
        Texels bands = inBands(image, runs);
        bands.pictureWidth = image.width;
        bands.pictureHeight = image.height;
        return bands;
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
    keep(image, x0, y0, x1, y1, &texels);
    return texels;
}

}  // namespace eng

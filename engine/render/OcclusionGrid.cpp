#include "engine/render/OcclusionGrid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Room left around pixel centres: far more than a vertex moves when the rasterizer snaps it to
// its sub-pixel grid, or when the vertex shader's arithmetic rounds differently from ours.
constexpr float kSpare = 0.25f;

// The corners in order around the quad.
constexpr int kAround[4] = {0, 1, 3, 2};

bool finite(const OcclusionGrid::Corners& quad) {
    return std::all_of(std::begin(quad), std::end(quad),
                       [](Vec2 c) { return std::isfinite(c.x) && std::isfinite(c.y); });
}

// Every turn around the quad goes the same way (or none does: a quad with no area).
bool convex(const OcclusionGrid::Corners& quad) {
    bool left = false, right = false;
    for (int k = 0; k < 4; ++k) {
        const Vec2 a = quad[kAround[k]], b = quad[kAround[(k + 1) % 4]], c = quad[kAround[(k + 2) % 4]];
        const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        left = left || turn > 0;
        right = right || turn < 0;
    }
    return !(left && right);
}

// A side of the quad, ready for chords: its ends, lower first, and how far it runs across for
// each pixel up. A side with no height (or too little for that to be finite) runs flat.
struct Side {
    Vec2 low, high;
    float across = 0;
    bool flat = false;
};

std::array<Side, 4> sidesOf(const OcclusionGrid::Corners& quad) {
    std::array<Side, 4> sides;
    for (int k = 0; k < 4; ++k) {
        Vec2 a = quad[kAround[k]], b = quad[kAround[(k + 1) % 4]];
        if (b.y < a.y) {
            std::swap(a, b);
        }
        const float across = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f;
        sides[static_cast<std::size_t>(k)] = {a, b, across, !(b.y > a.y) || !std::isfinite(across)};
    }
    return sides;
}

// Where the line at height y runs through the (convex) quad: left > right when it misses it.
struct Span {
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
};

Span chordAt(const std::array<Side, 4>& sides, float y) {
    Span span;
    for (const Side& side : sides) {
        if (y < side.low.y || y > side.high.y) {
            continue;
        }
        const float x0 =
            side.flat ? std::min(side.low.x, side.high.x) : side.low.x + (y - side.low.y) * side.across;
        const float x1 = side.flat ? std::max(side.low.x, side.high.x) : x0;
        span.left = std::min(span.left, x0);
        span.right = std::max(span.right, x1);
    }
    return span;
}

// The cell of pixel column (or row) i, within 0 … count - 1.
int cellOf(float i, int count) {
    return static_cast<int>(
        std::clamp(std::floor(i / OcclusionGrid::kCell), 0.0f, static_cast<float>(count - 1)));
}

}  // namespace

void OcclusionGrid::reset(int width, int height) {
    columns_ = std::max(0, (width + kCell - 1) / kCell);
    rows_ = std::max(0, (height + kCell - 1) / kCell);
    covered_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

bool OcclusionGrid::hides(const Corners& quad) const {
    if (covered_.empty() || !finite(quad)) {
        return false;
    }
    const Rect box = Rect::around(quad);
    const float minX = box.minX(), maxX = box.maxX(), minY = box.minY(), maxY = box.maxY();
    // The pixels whose centres may fall in the quad's box: columns i0 … i1, rows j0 … j1.
    const float i0 = std::ceil(minX - kSpare - 0.5f), i1 = std::floor(maxX + kSpare - 0.5f);
    const float j0 = std::ceil(minY - kSpare - 0.5f), j1 = std::floor(maxY + kSpare - 0.5f);
    if (i0 > i1 || j0 > j1 || i1 < 0 || j1 < 0 || i0 >= static_cast<float>(columns_ * kCell) ||
        j0 >= static_cast<float>(rows_ * kCell)) {
        return true;  // none of them is on the screen
    }
    const int c0 = cellOf(i0, columns_), c1 = cellOf(i1, columns_);
    const int r0 = cellOf(j0, rows_), r1 = cellOf(j1, rows_);
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* row = covered_.data() + static_cast<std::ptrdiff_t>(r) * columns_;
        if (!std::all_of(row + c0, row + c1 + 1, [](std::uint8_t c) { return c != 0; })) {
            return false;
        }
    }
    return true;
}

void OcclusionGrid::cover(const Corners& quad) {
    if (covered_.empty() || !finite(quad) || !convex(quad)) {
        return;
    }
    const Rect box = Rect::around(quad);
    const float minY = box.minY(), maxY = box.maxY();
    // A cell is held whole when the box just around its pixel centres is: its corners lie on the
    // quad's chords at the box's bottom and top, and the quad is convex.
    constexpr float kLow = 0.5f - kSpare, kHigh = kCell - 0.5f + kSpare;
    const std::array<Side, 4> sides = sidesOf(quad);
    const int r0 = std::max(0, static_cast<int>(std::ceil(std::max(-1.0f, (minY - kLow) / kCell))));
    const int r1 = std::min(
        rows_ - 1, static_cast<int>(std::floor(std::min(static_cast<float>(rows_), (maxY - kHigh) / kCell))));
    for (int r = r0; r <= r1; ++r) {
        const float y = static_cast<float>(r * kCell);
        const Span low = chordAt(sides, y + kLow), high = chordAt(sides, y + kHigh);
        const float left = std::max(low.left, high.left), right = std::min(low.right, high.right);
        if (!(left <= right)) {
            continue;
        }
        const int c0 = std::max(0, static_cast<int>(std::ceil(std::max(-1.0f, (left - kLow) / kCell))));
        const int c1 = std::min(
            columns_ - 1,
            static_cast<int>(std::floor(std::min(static_cast<float>(columns_), (right - kHigh) / kCell))));
        if (c0 <= c1) {
            std::fill_n(covered_.begin() + static_cast<std::ptrdiff_t>(r) * columns_ + c0, c1 - c0 + 1,
                        std::uint8_t{1});
        }
    }
}

}  // namespace eng

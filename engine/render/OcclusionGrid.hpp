#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.hpp"

namespace eng {

/// What nearer opaque quads already cover on a screen, for drawing opaque quads front to back.
/// The screen is cut into cells of 8 × 8 pixels; a cell counts as covered once one quad holds
/// every pixel centre of it, with a quarter of a pixel to spare. A quad whose pixels all lie in
/// covered cells would fail the depth test at each of them, so it need not be drawn at all: the
/// screen is the same without it.
///
/// Quads are parallelograms (a sprite's rectangle through an affine transform), corners in pixels
/// in the renderer's order: bottom-left, bottom-right, top-left, top-right. Anything else covers
/// nothing.
class OcclusionGrid {
public:
    static constexpr int kCell = 8;  // pixels

    using Corners = Vec2[4];

    /// A new frame on a screen of width × height pixels: nothing covered.
    void reset(int width, int height);
    /// Every pixel the quad may touch on the screen is in a covered cell.
    bool hides(const Corners& quad) const;
    /// The cells the quad holds whole are covered from now on.
    void cover(const Corners& quad);

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> covered_;  // row by row, from the bottom
};

}  // namespace eng

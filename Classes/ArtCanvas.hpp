#pragma once

#include <string>

#include "engine/base/Math.hpp"
#include "engine/render/Sprite.hpp"

/// The game's pictures and positions are made for a 768 × 1024 canvas. The window (320 × 480
/// points) stretches it on each axis by its own factor: a canvas point (x, y) is the window point
/// (W·x, H·y), and a picture shown at canvas size is scaled (W, H).
struct ArtCanvas {
    static float W();
    static float H();
    /// The mean of the two factors, the scale of pictures that must keep their proportions.
    static float mean() { return (W() + H()) / 2; }
    /// A sprite of the image at the window point `position`, scaled (W, H), added to `parent` at
    /// z-order `z` (the last of that z-order).
    static eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z = 0);
};

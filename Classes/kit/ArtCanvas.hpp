#pragma once

#include <string>

#include "engine/base/Math.hpp"
#include "engine/render/Sprite.hpp"

/// The game's pictures and positions are made for a 768 × 1024 canvas. The window (W × H = 320 ×
/// 480 points) stretches it on each axis by its own factor: a canvas point (x, y) is the window
/// point (sx·x, sy·y), and a picture shown at canvas size is scaled (sx, sy).
///
/// The factors are worked out here and nowhere else, always in the same float order (W / 768, then
/// times x), so that every scene places its art at exactly the same window points: the tests and
/// the headless host's pictures compare them exactly.
struct ArtCanvas {
    /// W / 768: window points per canvas point across.
    static float sx();
    /// H / 1024: window points per canvas point up.
    static float sy();
    /// The mean of the two factors, the scale of pictures that must keep their proportions.
    static float mean() { return (sx() + sy()) / 2; }
    /// A canvas point in window points.
    static eng::Vec2 point(float x, float y) { return {sx() * x, sy() * y}; }
    /// Far outside the window, where scenes park what they no longer show (neither seen nor hit).
    static eng::Vec2 offWindow() { return point(200000, 200000); }
    /// A sprite of the image at the window point `position`, scaled (sx, sy), added to `parent` at
    /// z-order `z` (the last of that z-order).
    static eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z = 0);
};

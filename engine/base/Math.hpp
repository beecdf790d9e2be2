#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
/// Times within this many seconds of a deadline count as having reached it, so sums of frame
/// deltas such as 30 × (1/60) meet 0.5 s on the 30th frame despite rounding.
inline constexpr double kTimeEpsilon = 1e-6;
inline float degreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

/// Axis-aligned rectangle: origin is the lower-left corner. A rectangle with no area (width or
/// height zero or less) is empty: it contains no point and intersects nothing, so a node scaled to 0
/// cannot be hit.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }

    /// Edges count as inside.
    bool contains(Vec2 p) const;
    /// Touching edges count as intersecting.
    bool intersects(const Rect& other) const;
    /// Smallest rectangle holding both; an empty operand is ignored.
    Rect unionWith(const Rect& other) const;
    /// Smallest upright rectangle holding the points (at least one).
    static Rect around(std::span<const Vec2> points);
};

/// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Rotation by degrees, clockwise for positive angles (the engine's rotation convention).
    static AffineTransform rotation(float degrees);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    /// this ∘ other: apply `other` first, then this.
    AffineTransform operator*(const AffineTransform& other) const;
    float determinant() const { return a * d - b * c; }
    /// False when the transform collapses the plane (a scale of 0); the inverse is then undefined.
    bool isInvertible() const { return determinant() != 0.0f && std::isfinite(determinant()); }
    /// Inverse; a non-invertible transform gives a transform that maps every point to NaN.
    AffineTransform inverted() const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace eng

/*
 * Holds the rectangle and affine-transform calculations that are not inline. Boxes are worked out
 * as minimum and maximum corners and turned back into origin and size at the end. A transformed
 * rectangle goes through its four corners and Rect::around(), so a turned one gets an upright box
 * larger than itself.
 */
#include "engine/base/Math.hpp"

#include <algorithm>
#include <limits>

namespace eng {

bool Rect::contains(Vec2 p) const {
    return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
    if (isEmpty() || o.isEmpty()) {
        return false;
    }
    // Boxes are apart when one ends strictly before the other begins: 0..10 and 10..20 test 10 <
    // 10, so they meet.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unionWith(const Rect& o) const {
    if (isEmpty()) {
        return o;
    }
    if (o.isEmpty()) {
        return *this;
    }
    const float x0 = std::min(minX(), o.minX());
    const float y0 = std::min(minY(), o.minY());
    const float x1 = std::max(maxX(), o.maxX());
    const float y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::rotation(float degrees) {
    const float r = degreesToRadians(degrees);
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    // At 90 degrees b is -1, so (1, 0) goes to (0, -1): clockwise with y pointing up.
    return {cs, -sn, sn, cs, 0, 0};
}

Rect Rect::around(std::span<const Vec2> points) {
    // Starting from zero instead would pull the origin into every box.
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vec2& q : points) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                       apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    return Rect::around(p);
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    if (!isInvertible()) {
        // Comparisons with NaN are false, so Rect::contains() rejects points mapped through this.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const float det = 1.0f / determinant();
    return {det * d, -det * b, -det * c, det * a, det * (c * ty - d * tx), det * (b * tx - a * ty)};
}

}  // namespace eng

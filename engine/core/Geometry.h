// Points, sizes and rectangles in the engine's points: origin at the bottom-left, y up.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::core {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares exactly, with no tolerance, so results of different calculations that should be
    // equal may still differ.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The queries assume a non-negative width and height. With a negative width getMinX() exceeds
// getMaxX(), and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a touch exactly on a sprite's border hits it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other only if one lies wholly beyond the other on some axis.
        // Touching edges count as meeting: x ranges 0..10 and 10..20 intersect when their y ranges
        // do.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // An empty rectangle still takes part with its origin: joining a default Rect with {5, 5, 10,
    // 10} gives {0, 0, 15, 15}. When accumulating a box, start from the first real rectangle, not
    // from a default one.
    Rect unionWith(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which identity() relies on.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `inner` first, then this one.
    constexpr AffineTransform operator*(const AffineTransform& inner) const {
        // The inner translation passes through this transform's linear part before tx and ty are
        // added, so order matters. Moving by 10 after doubling takes x=1 to 12; doubling after
        // moving takes it to 22.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, cannot be undone. The result
        // is then all zeros, not the identity, and sends every point to the origin. The test is
        // exact, so a tiny determinant still goes on to the division and gives very large values.
        if (det == 0.f) return {0, 0, 0, 0, 0, 0};
        float inv = 1.f / det;
        // For a=d=2 and tx=10 the determinant is 4, giving a scale of 0.5 and a tx of -5, so 12
        // goes back to 1.
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
};

// Column-major 4x4 matrix, the form GL takes; 3D only for the perspective flips.
struct Mat4 {
    // Element (row, column) sits at column * 4 + row, so the translation is in 12, 13 and 14. The
    // matrix builders depend on this identity default for the entries they do not set.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 fromAffine(const AffineTransform& t);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                       float centerZ, float upX, float upY, float upZ);
    static Mat4 translation(float x, float y, float z);
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 rotationZ(float radians);
    static Mat4 scaling(float x, float y, float z);

    // The right-hand matrix is applied first, as with AffineTransform.
    Mat4 operator*(const Mat4& o) const;
    // Transforms (x, y, 0, 1) and divides by w.
    Vec2 transformPoint(Vec2 p) const;
    bool isAffine2D() const;
    AffineTransform toAffine() const;
};

// Angles are in radians except perspective()'s field of view, which is converted with this
// function.
constexpr float degreesToRadians(float deg) {
    return deg * 3.14159265358979323846f / 180.f;
}

}  // namespace engine::core

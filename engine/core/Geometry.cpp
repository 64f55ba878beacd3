/*
 * Computes the transforms that are too long for the header: boxes under a 2D affine transform, and
 * the 4x4 matrices for projection, camera and model placement. Each matrix builder starts from the
 * identity that a default Mat4 holds and overwrites only the entries it needs. The results are
 * combined with operator*, where the right-hand matrix acts first, and are applied to flat points
 * by transformPoint. fromAffine and toAffine move between the 2D and 4x4 forms.
 */
#include "engine/core/Geometry.h"

namespace engine::core {

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because rotation or skew can make any of them the extreme. A
    // quarter turn (a=0, b=1, c=-1, d=0) takes the rectangle {0, 0, 2, 1} to {-1, 0, 1, 2}.
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

// Maps each range onto -1..1, so the two bounds of a pair must differ. With l=0 and r=800 the
// scale is 0.0025 and the offset -1, which puts x=800 at 1.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2.f / (r - l);
    o.m[5] = 2.f / (t - b);
    o.m[10] = -2.f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float fy = 1.f / std::tan(degreesToRadians(fovYDegrees) / 2.f);
    Mat4 p;
    p.m[0] = fy / aspect;
    p.m[5] = fy;
    p.m[10] = (f + n) / (n - f);
    // Copies -z into w, so the later divide shrinks distant points; m[15] must then lose the
    // identity's 1. A point at z=-n ends at depth -1.
    p.m[11] = -1.f;
    p.m[14] = 2.f * f * n / (n - f);
    p.m[15] = 0.f;
    return p;
}

// Builds the view from three perpendicular unit axes. The up vector need not be perpendicular to
// the view direction, but eye and centre must differ and up must not be parallel to that
// direction, or a length divided by below is zero.
Mat4 Mat4::lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy,
                  float uz) {
    float fx = cx - ex, fy = cy - ey, fz = cz - ez;
    float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl, fy /= fl, fz /= fl;
    float sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    sx /= sl, sy /= sl, sz /= sl;
    float vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    Mat4 v;
    v.m[0] = sx, v.m[4] = sy, v.m[8] = sz;
    v.m[1] = vx, v.m[5] = vy, v.m[9] = vz;
    v.m[2] = -fx, v.m[6] = -fy, v.m[10] = -fz;
    // Minus the eye's projection on each axis, so the eye lands on the origin; the third is
    // positive because its row holds the negated forward axis.
    v.m[12] = -(sx * ex + sy * ey + sz * ez);
    v.m[13] = -(vx * ex + vy * ey + vz * ez);
    v.m[14] = fx * ex + fy * ey + fz * ez;
    return v;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 t;
    t.m[12] = x, t.m[13] = y, t.m[14] = z;
    return t;
}

Mat4 Mat4::rotationX(float r) {
    Mat4 t;
    t.m[5] = std::cos(r), t.m[6] = std::sin(r), t.m[9] = -std::sin(r), t.m[10] = std::cos(r);
    return t;
}

Mat4 Mat4::rotationY(float r) {
    Mat4 t;
    t.m[0] = std::cos(r), t.m[2] = -std::sin(r), t.m[8] = std::sin(r), t.m[10] = std::cos(r);
    return t;
}

Mat4 Mat4::rotationZ(float r) {
    Mat4 t;
    t.m[0] = std::cos(r), t.m[1] = std::sin(r), t.m[4] = -std::sin(r), t.m[5] = std::cos(r);
    return t;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 t;
    t.m[0] = x, t.m[5] = y, t.m[10] = z;
    return t;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

Vec2 Mat4::transformPoint(Vec2 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[13];
    float w = m[3] * p.x + m[7] * p.y + m[15];
    // A w of zero has no finite image, so the undivided coordinates are returned.
    if (w != 0.f && w != 1.f) return {x / w, y / w};
    return {x, y};
}

bool Mat4::isAffine2D() const {
    // The comparisons are exact. m[10] is left out because depth scale does not affect points at
    // z=0.
    return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 &&
           m[11] == 0 && m[14] == 0 && m[15] == 1;
}

AffineTransform Mat4::toAffine() const {
    // Drops the remaining entries, so the result is faithful only for a matrix that passes
    // isAffine2D().
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

}  // namespace engine::core

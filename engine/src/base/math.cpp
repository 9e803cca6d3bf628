// Transform maths: affine 2-D transforms and the 4x4 matrices the device takes.
#include "engine/math.h"

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

AffineTransform AffineTransform::rotation(float degrees) {
    const double rad = degrees * M_PI / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {c, -s, s, c, 0, 0};
}

// The product applies f first, then this transform. Moving by 10 times scaling by 2 takes x = 1 to
// 12; the other order gives 22.
AffineTransform AffineTransform::operator*(const AffineTransform& f) const {
    AffineTransform r;
    r.a = a * f.a + c * f.b;
    r.b = b * f.a + d * f.b;
    r.c = a * f.c + c * f.d;
    r.d = b * f.c + d * f.d;
    r.tx = a * f.tx + c * f.ty + tx;
    r.ty = b * f.tx + d * f.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, has no inverse; the caller gets
    // identity and no error.
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation through the inverted linear part: for scale 2 and tx 10, tx becomes
    // -5, so 12 maps back to 12 * 0.5 - 5 = 1.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// Column-major: the entry at a column and row is m[col * 4 + row], which puts the translation at
// 12 and 13.
Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 m;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    return m;
}

// Maps left to -1 and right to 1, likewise bottom and top; opposite edges must differ. With 0 and
// 800, x = 800 gives 800 * 0.0025 - 1 = 1.
Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 m;
    m.m[0] = 2 / (right - left);
    m.m[5] = 2 / (top - bottom);
    m.m[10] = -2 / (farZ - nearZ);
    m.m[12] = -(right + left) / (right - left);
    m.m[13] = -(top + bottom) / (top - bottom);
    m.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Takes z as 0 and w as 1 and does not divide by w, so it suits affine and orthographic matrices,
// not perspective ones.
Vec2 Mat4::transformPoint(const Vec2& p) const {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

}  // namespace engine

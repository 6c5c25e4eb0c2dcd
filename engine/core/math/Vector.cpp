/*
 * Implements the vector operations that are not inline. Arithmetic and the fast normalisers work
 * through SIMD on four lanes, so w is changed along with x, y and z. The fast normalisers do not
 * test the length, so callers check IsNormalizable or HasLengthXY first. The OrZero forms and
 * UnitOr make that test themselves, use a true square root, and give zero or a fallback when it
 * fails.
 */
#include "engine/core/math/Vector.h"

#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/core/math/Simd.h"

namespace zyn {

namespace {

// The square decides, not the length: a lane of 1e-20 squares to about 1e-40 and is refused
// although it is not zero, and 1e20 overflows to infinity and is refused too.
bool IsUsableLengthSquared(float lengthSquared) {
  // NaN fails the comparison, infinity the finiteness test.
  return std::isfinite(lengthSquared) && lengthSquared > kSmallestUsableLengthSquared;
}

}  // namespace

float Vector3::Length() const { return std::sqrt(LengthSquared()); }

float Vector3::LengthXY() const { return std::sqrt(LengthSquaredXY()); }

void Vector3::MulAssign(float s) { simd::Store(this, _mm_mul_ps(simd::Load(*this), _mm_set1_ps(s))); }

void Vector3::DivAssign(float s) { simd::Store(this, _mm_div_ps(simd::Load(*this), _mm_set1_ps(s))); }

Vector3& Vector3::operator+=(const Vector3& v) {
  simd::Store(this, _mm_add_ps(simd::Load(*this), simd::Load(v)));
  return *this;
}

void Vector3::SubAssign(const Vector3& v) { simd::Store(this, _mm_sub_ps(simd::Load(*this), simd::Load(v))); }

// A NaN lane fails its comparison, so such a vector is not near zero.
bool Vector3::IsNearZero() const {
  return std::fabs(x) < kNearZeroLane && std::fabs(y) < kNearZeroLane && std::fabs(z) < kNearZeroLane;
}

bool Vector3::IsNormalizable() const { return IsUsableLengthSquared(LengthSquared()); }

bool Vector3::HasLengthXY() const { return IsUsableLengthSquared(LengthSquaredXY()); }

bool Vector3::IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

void Vector3::Normalize() { GetNormalized(this); }

// The lanes and the length are read before the store, so out may be this vector itself; Normalize
// relies on that.
void Vector3::GetNormalized(Vector3* out) const {
  simd::Store(out, _mm_mul_ps(simd::Load(*this), simd::FastRsqrtSplat(LengthSquared())));
}

void Vector3::NormalizeXY() { NormalizeXYFast(this, *this); }

void Vector3::NormalizeOrZero() {
  const float lengthSquared = LengthSquared();
  if (!IsUsableLengthSquared(lengthSquared)) {
    *this = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  // w is scaled too: (3, 0, 4, 10) has length 5 and becomes (0.6, 0, 0.8, 2).
  MulAssign(1.0f / std::sqrt(lengthSquared));
}

void Vector3::NormalizeXYOrZero() {
  const float lengthSquared = LengthSquaredXY();
  if (!IsUsableLengthSquared(lengthSquared)) {
    *this = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  // z is divided by the horizontal length as well, which keeps the slope: (3, 4, 10) becomes (0.6,
  // 0.8, 2).
  MulAssign(1.0f / std::sqrt(lengthSquared));
}

bool Vector4::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

void Vector4::NormalizeOrZero() {
  const float lengthSquared = x * x + y * y + z * z + w * w;
  if (!IsUsableLengthSquared(lengthSquared)) {
    *this = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  const float scale = 1.0f / std::sqrt(lengthSquared);
  x *= scale;
  y *= scale;
  z *= scale;
  w *= scale;
}

Vector3 Dot3Splat(const Vector3& a, const Vector3& b) {
  const float d = Dot3(a, b);
  return Vector3{d, d, d, d};
}

float Distance(const Vector3& a, const Vector3& b) {
  const Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
  return d.Length();
}

Vector3 MulScalarVector(float s, const Vector3& v) { return MulVectorScalar(v, s); }

Vector3 MulVectorVector(const Vector3& a, const Vector3& b) {
  Vector3 out;
  simd::Store(&out, _mm_mul_ps(simd::Load(a), simd::Load(b)));
  return out;
}

Vector3 MulVectorScalar(const Vector3& v, float s) {
  Vector3 out;
  simd::Store(&out, _mm_mul_ps(simd::Load(v), _mm_set1_ps(s)));
  return out;
}

void NormalizeXYFast(Vector3* out, const Vector3& v) {
  simd::Store(out, _mm_mul_ps(simd::Load(v), simd::FastRsqrtSplat(v.LengthSquaredXY())));
}

// The fallback is returned as it is, including its w; only the computed result has w set to 0.
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
  if (!v.IsNormalizable()) return fallback;
  const float length = v.Length();
  return {v.x / length, v.y / length, v.z / length, 0.0f};
}

Vector3 RotateVectorAboutZ(const Vector3& v, float angle) {
  const float c = Cos(angle);
  const float s = Sin(angle);
  return Vector3{v.x * c - v.y * s, v.y * c + v.x * s, v.z, v.w};
}

// With n = (0, 0, 1), d = 2 and p.z = 7, along is -5 and the result has z = 2. The sum covers four
// lanes, so a nonzero n.w would also shift the point's w.
Vector3 ProjectPointOnPlane(const Vector3& n, float d, const Vector3& p) {
  const float along = d - Dot3(n, p);
  Vector3 out = p;
  out += MulVectorScalar(n, along);
  return out;
}

}  // namespace zyn

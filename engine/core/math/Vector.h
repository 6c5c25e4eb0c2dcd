#pragma once
// Four-lane float vectors: points, directions and colours.
//
//   zyn::Vector3 toTarget = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
//   if (toTarget.IsNormalizable()) toTarget.Normalize();     // fast, about 1/4096 relative error
//   float facing = zyn::Dot3(toTarget, forward);
//
// Both types are plain 16-byte aligned values (no constructor). For points and directions the
// w lane carries no meaning: three-lane operations ignore it, four-lane ones (add, subtract,
// scale, normalise) carry it along. Z is up; an object's forward axis is its local -Y.

#include <cstdint>

namespace zyn {

/// A squared length at or below this (the smallest normal float) cannot be normalised.
inline constexpr float kSmallestUsableLengthSquared = 1.1754944e-38f;
/// A lane whose magnitude is below this counts as zero.
inline constexpr float kNearZeroLane = 1.0f / 16384.0f;

struct alignas(16) Vector3 {
  float x, y, z, w;

  /// sqrt(x^2 + y^2 + z^2).
  float Length() const;
  /// x^2 + y^2 + z^2.
  float LengthSquared() const { return x * x + y * y + z * z; }
  /// sqrt(x^2 + y^2).
  float LengthXY() const;
  /// x^2 + y^2.
  float LengthSquaredXY() const { return x * x + y * y; }

  /// All four lanes times s.
  void MulAssign(float s);
  /// All four lanes divided by s.
  void DivAssign(float s);
  /// Adds v on all four lanes.
  Vector3& operator+=(const Vector3& v);
  /// Subtracts v on all four lanes.
  void SubAssign(const Vector3& v);

  /// x, y and z exactly 0.
  bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
  /// |x|, |y| and |z| all below 1/16384.
  bool IsNearZero() const;
  /// x^2 + y^2 + z^2 is finite and above the smallest normal float.
  bool IsNormalizable() const;
  /// x^2 + y^2 is finite and above the smallest normal float.
  bool HasLengthXY() const;
  /// x, y and z are finite numbers.
  bool IsFinite() const;

  /// All four lanes times the fast reciprocal square root of x^2 + y^2 + z^2 (no zero test).
  void Normalize();
  /// Writes the fast normalisation of this vector into out.
  void GetNormalized(Vector3* out) const;
  /// All four lanes times the fast reciprocal square root of x^2 + y^2 (no zero test).
  void NormalizeXY();
  /// Exact normalisation of xyz when IsNormalizable, else all four lanes 0.
  void NormalizeOrZero();
  /// Exact normalisation by the horizontal length when HasLengthXY, else all four lanes 0.
  void NormalizeXYOrZero();
};

struct alignas(16) Vector4 {
  float x, y, z, w;

  /// All four lanes are finite numbers.
  bool IsFinite() const;
  /// Exact four-lane normalisation when the four-lane squared length is usable, else all 0.
  void NormalizeOrZero();
  /// A colour (x red, y green, z blue, w alpha in 0..1) as 0xAARRGGBB, each component
  /// x 255 truncated toward zero (clamped to 0..1 first).
  static uint32_t ToColorARGB(const Vector4& colour);
  /// Sets the colour of 0xAARRGGBB, each byte / 255.
  void SetColorARGB(uint32_t word);
};

/// The colour of 0xAARRGGBB as four floats.
Vector4 MakeColorFromARGB(uint32_t word);

static_assert(sizeof(Vector3) == 16 && alignof(Vector3) == 16);
static_assert(sizeof(Vector4) == 16 && alignof(Vector4) == 16);

/// Rows of the identity matrix, used by the identity builders and tests.
inline constexpr Vector4 kIdentityRows[4] = {
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

/// xyz dot product.
inline float Dot3(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// xyz dot product in all four lanes.
Vector3 Dot3Splat(const Vector3& a, const Vector3& b);
/// x and y dot product.
inline float DotXY(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y; }
/// a x b over xyz, w = 0.
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
/// xyz distance of two points.
float Distance(const Vector3& a, const Vector3& b);
/// Squared xyz distance of two points.
inline float DistanceSquared3(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}
/// s * v on four lanes.
Vector3 MulScalarVector(float s, const Vector3& v);
/// v * s on four lanes.
Vector3 MulVectorScalar(const Vector3& v, float s);
/// a * b lane by lane on all four lanes (colours multiplied channel by channel).
Vector3 MulVectorVector(const Vector3& a, const Vector3& b);
/// Writes v times the fast reciprocal square root of x^2 + y^2 (four lanes) into out.
void NormalizeXYFast(Vector3* out, const Vector3& v);
/// Copy of v turned by angle about Z (x' = x cos a - y sin a, y' = y cos a + x sin a).
Vector3 RotateVectorAboutZ(const Vector3& v, float angle);
/// For unit normal n and offset d: p + (d - n.p) * n, the point's foot on the plane n.x = d.
Vector3 ProjectPointOnPlane(const Vector3& n, float d, const Vector3& p);
/// v divided by its length (w 0), or `fallback` when v has no usable length (IsNormalizable:
/// zero, too short for its square, infinite or NaN).
Vector3 UnitOr(const Vector3& v, const Vector3& fallback);

}  // namespace zyn

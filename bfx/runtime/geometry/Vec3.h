#pragma once
// The middleware's 3-vector of single-precision components and its operations.
//
//   bfx::Vec3 up{0.0f, 0.0f, 1.0f};
//   float d = bfx::Dot(up, v);

namespace bfx {

struct Vec3 {
  float x;
  float y;
  float z;
};

inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// The component on `axis` (0 x, 1 y, 2 z).
inline float ComponentOnAxis(const Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
/// |v|.
float Vec3Length(const Vec3& v);
/// v / |v|, or the zero vector when |v| is below the epsilon.
Vec3 Vec3Normalize(const Vec3& v);
/// Componentwise minimum and maximum.
Vec3 Vec3Min(const Vec3& a, const Vec3& b);
Vec3 Vec3Max(const Vec3& a, const Vec3& b);
/// Clamp on each component.
Vec3 ClampVector(const Vec3& v, const Vec3& lo, const Vec3& hi);

}  // namespace bfx

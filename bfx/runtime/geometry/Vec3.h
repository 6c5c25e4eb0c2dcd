#pragma once
// The middleware's 3-vector of single-precision components, with the few operations the
// runtime uses.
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
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace bfx

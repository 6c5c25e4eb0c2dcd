#pragma once
// Plain value arithmetic on four-lane vectors for the collision code, whose formulas read
// best as expressions. Every operation works on all four lanes unless it says otherwise.

#include <cmath>

#include "engine/core/math/Vector.h"

namespace zyn::vec {

inline Vector3 Make(float x, float y, float z) { return {x, y, z, 0.0f}; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector3 Scale(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vector3 Neg(const Vector3& a) { return {-a.x, -a.y, -a.z, -a.w}; }
/// std::fmin's and std::fmax's answers (the other value when one is NaN, b when they are
/// equal), worked out in line: the C library's calls cost several times the comparison in
/// the box and contact loops.
inline float FMin(float a, float b) { return a < b || b != b ? a : b; }
inline float FMax(float a, float b) { return a > b || b != b ? a : b; }
inline Vector3 Min(const Vector3& a, const Vector3& b) {
  return {FMin(a.x, b.x), FMin(a.y, b.y), FMin(a.z, b.z), FMin(a.w, b.w)};
}
inline Vector3 Max(const Vector3& a, const Vector3& b) {
  return {FMax(a.x, b.x), FMax(a.y, b.y), FMax(a.z, b.z), FMax(a.w, b.w)};
}
inline Vector3 Abs(const Vector3& a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(a.w)}; }
/// Lane i of v for i in 0..2 (x, y, z).
inline float Lane(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline void SetLane(Vector3* v, int i, float value) { (i == 0 ? v->x : (i == 1 ? v->y : v->z)) = value; }
/// The lane (0..2) of v's largest x, y or z: x unless y or z is strictly larger, then y
/// unless z is strictly larger.
inline int LargestLane(const Vector3& v) {
  if (v.x > v.y && v.x > v.z) return 0;
  return v.y > v.z ? 1 : 2;
}
/// The smaller of v's two lanes across the given one (for half extents: the smaller half
/// width of the box face across that axis).
inline float SmallerLaneAcross(const Vector3& v, int axis) {
  return FMin(Lane(v, (axis + 1) % 3), Lane(v, (axis + 2) % 3));
}
/// v times the processor's reciprocal-square-root estimate of its xyz length squared.
Vector3 FastNormalized(const Vector3& v);

}  // namespace zyn::vec

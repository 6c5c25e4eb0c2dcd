#pragma once
// Axis-aligned boxes of the collision world: {minimum, maximum}. The maximum's w lane may
// carry a user word (the broad phase's items keep theirs there), which Assign preserves.
//
//   zyn::Aabb box;
//   box.Assign(centre - half, centre + half);
//   if (box.Overlaps(other)) ...   // touching boxes do not overlap

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The largest finite float, the whole-space bound.
inline constexpr float kMaxFloat = 3.4028235e38f;

struct Aabb {
  Vector3 minimum;
  Vector3 maximum;

  /// minimum copied whole; x, y and z of maximum (its w lane, the user word, kept).
  void Assign(const Vector3& newMinimum, const Vector3& newMaximum) {
    minimum = newMinimum;
    maximum.x = newMaximum.x;
    maximum.y = newMaximum.y;
    maximum.z = newMaximum.z;
  }
  /// Each minimum strictly below the other box's maximum on x, y and z. The six comparisons
  /// are made lane by lane at once (the w lanes are left out): tree walks make this test
  /// more than anything else.
  bool Overlaps(const Aabb& other) const {
    constexpr int kXyz = 0x7;
    const __m128 below = _mm_cmplt_ps(_mm_loadu_ps(&minimum.x), _mm_loadu_ps(&other.maximum.x));
    const __m128 above = _mm_cmplt_ps(_mm_loadu_ps(&other.minimum.x), _mm_loadu_ps(&maximum.x));
    return (_mm_movemask_ps(_mm_and_ps(below, above)) & kXyz) == kXyz;
  }
  /// Each minimum at or below the other box's maximum (touching boxes count).
  bool Touches(const Aabb& other) const {
    return minimum.x <= other.maximum.x && minimum.y <= other.maximum.y && minimum.z <= other.maximum.z &&
           other.minimum.x <= maximum.x && other.minimum.y <= maximum.y && other.minimum.z <= maximum.z;
  }
  /// The 32-bit user word in the maximum's w lane.
  uint32_t UserWord() const {
    uint32_t word;
    std::memcpy(&word, &maximum.w, sizeof word);
    return word;
  }
  void SetUserWord(uint32_t word) { std::memcpy(&maximum.w, &word, sizeof word); }
};

/// True when b is less than a on any of x, y and z.
inline bool AnyComponentLess(const Vector3& a, const Vector3& b) { return b.x < a.x || b.y < a.y || b.z < a.z; }
/// The xyz length of v in all four lanes.
Vector3 LengthSplat(const Vector3& v);
/// The xyz squared length of v in all four lanes.
Vector3 LengthSquaredSplat(const Vector3& v);

}  // namespace zyn

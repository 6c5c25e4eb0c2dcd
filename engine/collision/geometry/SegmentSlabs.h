#pragma once
// The slab test of one segment against many boxes: what is constant for the segment (its
// origin, inverse direction and the axes it does not move on) is worked out once, so each box
// costs a handful of vector operations. Every ray walk's hot loop.
//
//   const zyn::SegmentSlabs slabs(start, inverseDirection);
//   float entry = slabs.Entry(node.minimum, node.maximum, best);   // < 0: missed
//
// Lanes are combined as `low > near ? low : near` and `high < far ? high : far`, so a NaN
// bound on an axis leaves that axis out rather than poisoning the answer.

#include <xmmintrin.h>

#include <cmath>

#include "engine/core/math/Vector.h"

namespace zyn {

class SegmentSlabs {
 public:
  SegmentSlabs(const Vector3& start, const Vector3& inverseDirection) {
    const float origin[4] = {start.x, start.y, start.z, 0.0f};
    const float inverse[4] = {inverseDirection.x, inverseDirection.y, inverseDirection.z, 0.0f};
    alignas(16) uint32_t moving[4] = {};
    for (int i = 0; i < 3; ++i) {
      still_[i] = std::isinf(inverse[i]);
      stillOrigin_[i] = origin[i];
      anyStill_ = anyStill_ || still_[i];
      moving[i] = still_[i] ? 0u : ~0u;
    }
    origin_ = _mm_loadu_ps(origin);
    inverse_ = _mm_loadu_ps(inverse);
    moving_ = _mm_load_ps(reinterpret_cast<const float*>(moving));
  }

  /// Where the segment enters the box (three floats of corners, each readable as four),
  /// clamped to [0, limit]; negative when it misses.
  float Entry(const float* minimum, const float* maximum, float limit) const {
    if (anyStill_) {
      for (int i = 0; i < 3; ++i) {
        if (still_[i] && (stillOrigin_[i] < minimum[i] || stillOrigin_[i] > maximum[i])) return -1.0f;
      }
    }
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(minimum), origin_), inverse_);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(maximum), origin_), inverse_);
    // Axes without motion (and the fourth lane) bound nothing: 0 and the limit stand in.
    const __m128 low = _mm_and_ps(moving_, _mm_min_ps(t1, t2));
    const __m128 high = Select(_mm_max_ps(t1, t2), _mm_set1_ps(limit));
    __m128 nearT = _mm_max_ss(low, _mm_setzero_ps());
    nearT = _mm_max_ss(_mm_shuffle_ps(low, low, _MM_SHUFFLE(1, 1, 1, 1)), nearT);
    nearT = _mm_max_ss(_mm_shuffle_ps(low, low, _MM_SHUFFLE(2, 2, 2, 2)), nearT);
    __m128 farT = _mm_min_ss(high, _mm_set_ss(limit));
    farT = _mm_min_ss(_mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 1, 1, 1)), farT);
    farT = _mm_min_ss(_mm_shuffle_ps(high, high, _MM_SHUFFLE(2, 2, 2, 2)), farT);
    const float entry = _mm_cvtss_f32(nearT);
    return entry <= _mm_cvtss_f32(farT) ? entry : -1.0f;
  }

  float Entry(const Vector3& minimum, const Vector3& maximum, float limit) const {
    return Entry(&minimum.x, &maximum.x, limit);
  }

 private:
  __m128 Select(__m128 value, __m128 otherwise) const {
    return _mm_or_ps(_mm_and_ps(moving_, value), _mm_andnot_ps(moving_, otherwise));
  }

  __m128 origin_;
  __m128 inverse_;
  __m128 moving_;  ///< all bits set on the axes the segment moves along
  float stillOrigin_[3] = {};
  bool still_[3] = {};
  bool anyStill_ = false;
};

}  // namespace zyn

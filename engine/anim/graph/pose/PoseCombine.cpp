// The pose kernels: rest-pose add, combine in its four modes, and interpolation. Each runs
// four bones per iteration on 16-byte lanes; every lane sees the same operations in the
// same order as a plain per-float loop would.

#include <xmmintrin.h>

#include <cmath>

#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kUnwrapThreshold = 0.25f;  // squared half turn, in turns
// About 0.00006 radians on each axis; below it a rotation vector has no usable direction.
constexpr float kZeroRotationLimit = 1.0f / 16384.0f;
constexpr uint32_t kBonesPerStep = 4;

// One bone's transform in three registers, fourth lanes included, so the kernels compute on those
// as well.
struct Lanes {
  __m128 rotation, translation, scale;
};

// These loads need 16-byte alignment, which AnimBoneTransform's alignas gives.
inline Lanes LoadBone(const AnimBoneTransform& bone) {
  return {_mm_load_ps(&bone.rotation.x), _mm_load_ps(&bone.translation.x), _mm_load_ps(&bone.scale.x)};
}

inline void StoreBone(AnimBoneTransform* bone, const Lanes& lanes) {
  _mm_store_ps(&bone->rotation.x, lanes.rotation);
  _mm_store_ps(&bone->translation.x, lanes.translation);
  _mm_store_ps(&bone->scale.x, lanes.scale);
}

/// Runs op(destination lanes, source lanes, bone index) over bones [first, end), four a step.
template <class Op>
inline void ForBones(AnimBoneTransform* destination, const AnimBoneTransform* source, uint32_t first, uint32_t end,
                     Op op) {
  // Bones 1 to 6 (first 1, end 7) run as one step over 1 to 4, then 5 and 6 singly. A range
  // shorter than four uses only the second loop. Source and destination may be the same array, as
  // in AddRestPose, because each bone is computed from its own index alone.
  uint32_t i = first;
  for (; i + kBonesPerStep <= end; i += kBonesPerStep) {
    Lanes d0 = LoadBone(destination[i]), d1 = LoadBone(destination[i + 1]);
    Lanes d2 = LoadBone(destination[i + 2]), d3 = LoadBone(destination[i + 3]);
    const Lanes s0 = LoadBone(source[i]), s1 = LoadBone(source[i + 1]);
    const Lanes s2 = LoadBone(source[i + 2]), s3 = LoadBone(source[i + 3]);
    op(d0, s0, i);
    op(d1, s1, i + 1);
    op(d2, s2, i + 2);
    op(d3, s3, i + 3);
    StoreBone(&destination[i], d0);
    StoreBone(&destination[i + 1], d1);
    StoreBone(&destination[i + 2], d2);
    StoreBone(&destination[i + 3], d3);
  }
  for (; i < end; ++i) {
    Lanes d = LoadBone(destination[i]);
    op(d, LoadBone(source[i]), i);
    StoreBone(&destination[i], d);
  }
}

// Without a skeleton the pivot counts as zero, so a rest-relative add then takes the whole source
// translation. The load reads four floats and needs no alignment.
inline __m128 PivotOf(const Skeleton* skeleton, uint32_t bone) {
  return skeleton != nullptr ? _mm_loadu_ps(skeleton->GetBones()[bone].pivot) : _mm_setzero_ps();
}

/// One range of a combine; answers whether the range was processed.
bool CombineRange(AnimBoneTransform* d, const AnimBoneTransform* s, const Skeleton* skeleton, uint32_t mode,
                  bool destinationEmpty, float x, float r, uint32_t first, uint32_t end) {
  const __m128 one = _mm_set1_ps(1.0f);
  // An exact weight of 1 skips the multiplications by x; other weights take the general paths
  // below.
  if (x == 1.0f) {
    if (destinationEmpty || mode == PoseSlot::kBlend) {
      if (r == 1.0f) {
        ForBones(d, s, first, end, [](Lanes& dl, const Lanes& sl, uint32_t) { dl = sl; });
      } else {
        // The source is added whole and the destination keeps the rest: with r = 0.25, it keeps
        // 0.75 of its value.
        const __m128 k = _mm_set1_ps(1.0f - r);
        ForBones(d, s, first, end, [k](Lanes& dl, const Lanes& sl, uint32_t) {
          dl.rotation = _mm_add_ps(_mm_mul_ps(dl.rotation, k), sl.rotation);
          dl.translation = _mm_add_ps(_mm_mul_ps(dl.translation, k), sl.translation);
          dl.scale = _mm_add_ps(_mm_mul_ps(dl.scale, k), sl.scale);
        });
      }
    } else if (mode == PoseSlot::kSubtract) {
      ForBones(d, s, first, end, [](Lanes& dl, const Lanes& sl, uint32_t) {
        dl.rotation = _mm_sub_ps(dl.rotation, sl.rotation);
        dl.translation = _mm_sub_ps(dl.translation, sl.translation);
        dl.scale = _mm_sub_ps(dl.scale, sl.scale);
      });
    } else if (mode == PoseSlot::kAddRelativeToRest) {
      // Subtracts the rest pose from the source, so a bone at rest (translation at its pivot,
      // scale 1) adds nothing; a scale of 1.2 adds 0.2. Rotation needs no subtraction, as its rest
      // value is zero.
      ForBones(d, s, first, end, [skeleton, one](Lanes& dl, const Lanes& sl, uint32_t bone) {
        dl.rotation = _mm_add_ps(dl.rotation, sl.rotation);
        dl.translation = _mm_add_ps(dl.translation, _mm_sub_ps(sl.translation, PivotOf(skeleton, bone)));
        dl.scale = _mm_add_ps(dl.scale, _mm_sub_ps(sl.scale, one));
      });
    } else {
      ForBones(d, s, first, end, [](Lanes& dl, const Lanes& sl, uint32_t) {
        dl.rotation = _mm_add_ps(dl.rotation, sl.rotation);
        dl.translation = _mm_add_ps(dl.translation, sl.translation);
        dl.scale = _mm_add_ps(dl.scale, sl.scale);
      });
    }
    return true;
  }
  const __m128 xs = _mm_set1_ps(x);
  // With no pose held, the old lanes are overwritten without being read, and neither the mode nor
  // r matters.
  if (destinationEmpty) {
    ForBones(d, s, first, end, [xs](Lanes& dl, const Lanes& sl, uint32_t) {
      dl.rotation = _mm_mul_ps(sl.rotation, xs);
      dl.translation = _mm_mul_ps(sl.translation, xs);
      dl.scale = _mm_mul_ps(sl.scale, xs);
    });
    return true;
  }
  if (mode == PoseSlot::kBlend || mode > PoseSlot::kAddRelativeToRest) {
    // The destination gives up r * x: with r = 0.5 and x = 0.5 it keeps 0.75, while the source is
    // scaled by x alone.
    const __m128 k = _mm_set1_ps(1.0f - r * x);
    ForBones(d, s, first, end, [xs, k](Lanes& dl, const Lanes& sl, uint32_t) {
      dl.rotation = _mm_add_ps(_mm_mul_ps(sl.rotation, xs), _mm_mul_ps(dl.rotation, k));
      dl.translation = _mm_add_ps(_mm_mul_ps(sl.translation, xs), _mm_mul_ps(dl.translation, k));
      dl.scale = _mm_add_ps(_mm_mul_ps(sl.scale, xs), _mm_mul_ps(dl.scale, k));
    });
    return true;
  }
  // Written so that a NaN weight is refused along with zero and negative ones. The false answer
  // also keeps Combine from touching the root motion for this range.
  if (!(x > 0.0f)) return false;
  if (mode == PoseSlot::kAdd) {
    ForBones(d, s, first, end, [xs](Lanes& dl, const Lanes& sl, uint32_t) {
      dl.rotation = _mm_add_ps(dl.rotation, _mm_mul_ps(sl.rotation, xs));
      dl.translation = _mm_add_ps(dl.translation, _mm_mul_ps(sl.translation, xs));
      dl.scale = _mm_add_ps(dl.scale, _mm_mul_ps(sl.scale, xs));
    });
  } else if (mode == PoseSlot::kSubtract) {
    ForBones(d, s, first, end, [xs](Lanes& dl, const Lanes& sl, uint32_t) {
      dl.rotation = _mm_sub_ps(dl.rotation, _mm_mul_ps(sl.rotation, xs));
      dl.translation = _mm_sub_ps(dl.translation, _mm_mul_ps(sl.translation, xs));
      dl.scale = _mm_sub_ps(dl.scale, _mm_mul_ps(sl.scale, xs));
    });
  } else {
    // The rest pose is taken off before weighting: a source scale of 1.2 at x = 0.5 adds 0.1.
    // Weighting first would leave part of the rest pose in the sum.
    ForBones(d, s, first, end, [skeleton, one, xs](Lanes& dl, const Lanes& sl, uint32_t bone) {
      dl.rotation = _mm_add_ps(dl.rotation, _mm_mul_ps(sl.rotation, xs));
      dl.translation = _mm_add_ps(dl.translation, _mm_mul_ps(_mm_sub_ps(sl.translation, PivotOf(skeleton, bone)), xs));
      dl.scale = _mm_add_ps(dl.scale, _mm_mul_ps(_mm_sub_ps(sl.scale, one), xs));
    });
  }
  return true;
}

inline Vector4 Scaled(const Vector4& v, float k) { return {v.x * k, v.y * k, v.z * k, v.w * k}; }
inline Vector4 Sum(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 Difference(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

}  // namespace

// Shifts `a` by full turns when it lies more than half a turn from `b`, so that a linear blend of
// the two vectors need not sweep through the extra turn. Both are in radians; the fourth lane is
// left alone.
void UnwrapRotation(Vector4* a, const Vector4& b) {
  const float dx = (b.x - a->x) / kFullTurn;
  const float dy = (b.y - a->y) / kFullTurn;
  const float dz = (b.z - a->z) / kFullTurn;
  const float squared = dx * dx + dy * dy + dz * dz;
  // The negated test also returns on NaN, leaving `a` as it was.
  if (!(squared > kUnwrapThreshold)) return;
  // `b` cannot be near zero here, since it lies over half a turn from a tiny `a`, so the division
  // below is sound. With a = 0 and b = (5, 0, 0), `a` becomes about (6.28, 0, 0), 1.28 from `b`
  // instead of 5.
  if (std::fabs(a->x) < kZeroRotationLimit && std::fabs(a->y) < kZeroRotationLimit &&
      std::fabs(a->z) < kZeroRotationLimit) {
    // No direction of its own to move along: a full turn along b's direction.
    const float k = kFullTurn / std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    a->x = b.x * k;
    a->y = b.y * k;
    a->z = b.z * k;
    return;
  }
  // Rounds the distance to whole turns, at least one, as the root is above 0.5 here. For a = (4,
  // 0, 0) and b = (-2, 0, 0) the distance is 0.95 turns, so turns = 1, k = 1.57 and a.x becomes 4
  // - 6.28 = -2.28, close to `b`.
  const auto turns = static_cast<float>(static_cast<int32_t>(std::sqrt(squared) + 0.5f));
  const float k = kFullTurn * turns / std::sqrt(a->x * a->x + a->y * a->y + a->z * a->z);
  a->x -= a->x * k;
  a->y -= a->y * k;
  a->z -= a->z * k;
}

void PoseSlot::AddRestPose(const BoneWeightRange* ranges, const Skeleton& skeleton, float weight) {
  AnimBoneTransform* d = buffer_->transforms;
  const SkeletonSegment* bones = skeleton.GetBones();
  // Read once before the ranges run, so that all of them replace or all of them add.
  const bool empty = holdsPose_ == 0;
  const __m128 zero = _mm_setzero_ps();
  ForEachBoneRange(ranges, skeleton.GetBoneCount(), [&](float r, uint32_t first, uint32_t end) {
    if (!(r > 0.0f)) return;
    const __m128 wr = _mm_set1_ps(weight * r);
    // The destination doubles as the source only to fit ForBones; the operation ignores the source
    // lanes.
    ForBones(d, d, first, end, [&](Lanes& dl, const Lanes&, uint32_t bone) {
      // The rest pose is rotation zero, translation at the pivot and scale 1, stored
      // premultiplied. With weight 0.4 and r = 0.5, wr is 0.2: a pivot of (0, 10, 0) gives
      // translation (0, 2, 0) and scale 0.2.
      const __m128 pivot = _mm_mul_ps(_mm_loadu_ps(bones[bone].pivot), wr);
      if (empty) {
        dl = {zero, pivot, wr};
      } else {
        dl.translation = _mm_add_ps(dl.translation, pivot);
        dl.scale = _mm_add_ps(dl.scale, wr);
      }
    });
  });
  holdsPose_ = 1;
}

void PoseSlot::Combine(const PoseSlot& source, const Skeleton* skeleton, uint32_t mode, const BoneWeightRange* ranges,
                       float weight) {
  // The flag is set only after the ranges and the root motion are done, so both see the state from
  // before the call.
  const bool empty = holdsPose_ == 0;
  const uint32_t count = skeleton != nullptr ? skeleton->GetBoneCount() : buffer_->boneCount;
  bool rootRange = false;
  ForEachBoneRange(ranges, count, [&](float r, uint32_t first, uint32_t end) {
    if (!(r > 0.0f)) return;
    // CombineRange has to stay on the left of the &&: with the test of `first` in front, ranges
    // that start past bone 0 would never be combined.
    if (CombineRange(buffer_->transforms, source.buffer_->transforms, skeleton, mode, empty, weight, r, first, end) &&
        first == 0) {
      rootRange = true;
    }
  });
  if (rootRange) {
    // Root motion is scaled by the call's weight alone; the range's own weight does not enter.
    const Vector4 translation = Scaled(source.buffer_->rootTranslation, weight);
    const Vector4 rotation = Scaled(source.buffer_->rootRotation, weight);
    // A blend replaces the root motion outright, unlike the bones, which keep a share of the
    // destination.
    if (empty || mode == kBlend) {
      buffer_->rootTranslation = translation;
      buffer_->rootRotation = rotation;
    } else if (mode == kSubtract) {
      buffer_->rootTranslation = Difference(buffer_->rootTranslation, translation);
      buffer_->rootRotation = Difference(buffer_->rootRotation, rotation);
    } else {
      buffer_->rootTranslation = Sum(buffer_->rootTranslation, translation);
      buffer_->rootRotation = Sum(buffer_->rootRotation, rotation);
    }
  }
  holdsPose_ = 1;
}

// Moves the held pose toward the source: at weight 0.25 a bone becomes 0.75 of its own value plus
// 0.25 of the source's. A range's weight only switches it on or off. The destination must already
// hold a pose, as its lanes are read without a look at holdsPose_.
void PoseSlot::Interpolate(const PoseSlot& source, const Skeleton* skeleton, const BoneWeightRange* ranges,
                           float weight) {
  AnimBoneTransform* d = buffer_->transforms;
  const AnimBoneTransform* s = source.buffer_->transforms;
  const uint32_t count = skeleton != nullptr ? skeleton->GetBoneCount() : buffer_->boneCount;
  const __m128 xs = _mm_set1_ps(weight);
  const __m128 as = _mm_set1_ps(1.0f - weight);
  bool rootRange = false;
  ForEachBoneRange(ranges, count, [&](float r, uint32_t first, uint32_t end) {
    if (!(r > 0.0f)) return;
    if (first == 0) {
      rootRange = true;
      // Unwrapping changes the destination in place, so it has to come before the lanes are
      // blended. The test on `end` keeps bone 1 untouched when the range covers bone 0 alone.
      if (end >= 2) UnwrapRotation(&d[1].rotation, s[1].rotation);
      // A negative index turns into a huge unsigned number and fails the test below, so no bone is
      // unwrapped for it.
      const auto special = static_cast<uint32_t>(specialBone_);
      if (special < end) UnwrapRotation(&d[special].rotation, s[special].rotation);
    } else if (first == 1) {
      UnwrapRotation(&d[1].rotation, s[1].rotation);
    }
    ForBones(d, s, first, end, [xs, as](Lanes& dl, const Lanes& sl, uint32_t) {
      dl.rotation = _mm_add_ps(_mm_mul_ps(sl.rotation, xs), _mm_mul_ps(dl.rotation, as));
      dl.translation = _mm_add_ps(_mm_mul_ps(sl.translation, xs), _mm_mul_ps(dl.translation, as));
      dl.scale = _mm_add_ps(_mm_mul_ps(sl.scale, xs), _mm_mul_ps(dl.scale, as));
    });
  });
  // Root motion accumulates here: the weighted source is added and the destination's own part is
  // not scaled down.
  if (rootRange) {
    buffer_->rootRotation = Sum(buffer_->rootRotation, Scaled(source.buffer_->rootRotation, weight));
    buffer_->rootTranslation = Sum(buffer_->rootTranslation, Scaled(source.buffer_->rootTranslation, weight));
  }
}

}  // namespace zyn

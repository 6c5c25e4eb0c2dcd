#pragma once
// The skinning matrix job: turns the bones' world transforms and the skeleton's bind
// pivots into skinning matrices on a job worker, and hands them to the render core.
//
//   auto* params = arena.New<zyn::CalcSkeletonJobParams>();   // lives for the frame
//   *params = {current, previousOrNull, boneCount, segmentsOrNull, animatedCount, receiver};
//   zyn::Job job;
//   zyn::CalcSkeletonJob::Setup(job, *params);
//   chain.AddJob(job);
//
// A vertex p in model space maps to (p - absolute pivot) transformed by the bone's
// transform. Bone 0 is neither computed nor handed out.

#include <cstdint>
#include <cstddef>

#include "engine/core/jobs/Job.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/core/skinning/SkinningMatrixReceiver.h"

namespace zyn {

/// Bones the job's local buffers hold.
constexpr uint32_t kSkinningJobMaxBones = 256;

/// The job's parameter record, its one input: the three optional arrays of `boneCount`
/// 64-byte elements the job works on, and the two words handed on unchanged. A runtime
/// record: its pointers are real pointers.
struct CalcSkeletonJobParams {
  const Matrix* current;            ///< the bones' transforms, or null
  const Matrix* previous;           ///< the previous frame's transforms, or null
  uint32_t boneCount;
  const SkeletonSegment* segments;  ///< the skeleton's segments, or null (all pivots zero)
  uint32_t animatedBoneCount;
  SkinningMatrixReceiver* output;
};

namespace CalcSkeletonJob {
/// The size hint builders store in the record.
constexpr uint32_t kSizeHint = 0x18000;
/// Fills job: the parameter record as input; each array the record names, in the order
/// current, previous, segments, as the next output block; the hint and the run function.
/// The job hands the blocks back in that order, each absent array as null.
void Setup(Job& job, const CalcSkeletonJobParams& params);
}  // namespace CalcSkeletonJob

/// The job's work. Each array may be null: no current (or previous) transforms, no
/// matrices of that set are handed out; no segments, all pivots zero. Parents that are
/// not earlier bones count as roots. More than kSkinningJobMaxBones bones is fatal.
void CalcSkeleton(const Matrix* current, const Matrix* previous, uint32_t boneCount, const SkeletonSegment* segments,
                  uint32_t animatedBoneCount, SkinningMatrixReceiver* output);

}  // namespace zyn

#pragma once
// The skinning matrix job: turns the bones' world transforms and the skeleton's bind
// pivots into skinning matrices on a job worker, and hands them to the render core.
//
//   auto* params = arena.New<zyn::CalcSkeletonJobParams>();   // lives for the frame
//   *params = {1, hasPrevious, boneCount, 1, animatedCount, receiver, 0, 0};
//   zyn::Job job;
//   zyn::CalcSkeletonJob::Setup(job, *params, current, previous, segments, segmentCount);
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

/// Bones a skeleton has at most (the job's local buffers hold this many).
constexpr uint32_t kMaxSkeletonBones = 256;

/// The job's parameter block, its one input. A runtime record: it holds a real pointer.
struct CalcSkeletonJobParams {
  uint32_t currentPresent;
  uint32_t previousPresent;
  uint32_t boneCount;
  uint32_t segmentsPresent;
  uint32_t animatedBoneCount;
  SkinningMatrixReceiver* output;
  uint32_t words[2];
};

namespace CalcSkeletonJob {
/// The size hint builders store in the record.
constexpr uint32_t kSizeHint = 0x18000;
/// Fills job: the parameter block as input; current transforms, previous transforms
/// (when present) and segments as output blocks; the hint and the run function.
void Setup(Job& job, const CalcSkeletonJobParams& params, const Matrix* current, const Matrix* previous,
           const SkeletonSegment* segments, uint32_t segmentCount);
}  // namespace CalcSkeletonJob

/// The job's work. previous may be null; segments may be null (all pivots zero); bones
/// past segmentCount and parents that are not earlier bones count as roots. More than
/// kMaxSkeletonBones bones is fatal.
void CalcSkinningMatrices(const Matrix* current, const Matrix* previous, uint32_t boneCount,
                          const SkeletonSegment* segments, uint32_t segmentCount, uint32_t animatedBoneCount,
                          SkinningMatrixReceiver* output);

}  // namespace zyn

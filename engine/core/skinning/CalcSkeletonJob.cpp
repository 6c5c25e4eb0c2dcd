#include "engine/core/skinning/CalcSkeletonJob.h"

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobHarness.h"

namespace zyn {
namespace {

// The skinning matrix of transform m for a bone whose absolute pivot is pivot: rows 0-2
// of m, row 3 the point -pivot transformed by m.
void SkinningMatrix(Matrix& out, const Matrix& m, const Vector3& pivot) {
  const Vector3 negated = {-pivot.x, -pivot.y, -pivot.z, 0.0f};
  const Vector3 row3 = TransformPoint(negated, m);
  out = m;
  out.m[3][0] = row3.x;
  out.m[3][1] = row3.y;
  out.m[3][2] = row3.z;
  out.m[3][3] = row3.w;
}

Vector3 SegmentPivot(const SkeletonSegment* segments, uint32_t bone) {
  if (segments == nullptr) return Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  const Vector4& pivot = segments[bone].pivot;
  return Vector3{pivot.x, pivot.y, pivot.z, 0.0f};
}

class JobHarness_CalcSkeletonJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto* params = static_cast<const CalcSkeletonJobParams*>(job_.GetInput(0).data);
    // Each array the record names took the next block; an absent one took none.
    uint32_t next = 0;
    auto take = [&](const void* named) { return named != nullptr ? job_.GetOutput(next++).data : nullptr; };
    const auto* current = static_cast<const Matrix*>(take(params->current));
    const auto* previous = static_cast<const Matrix*>(take(params->previous));
    const auto* segments = static_cast<const SkeletonSegment*>(take(params->segments));
    CalcSkeleton(current, previous, params->boneCount, segments, params->animatedBoneCount, params->output);
  }
};

}  // namespace

void CalcSkeletonJob::Setup(Job& job, const CalcSkeletonJobParams& params) {
  static_assert(sizeof(Matrix) == sizeof(SkeletonSegment), "the job's arrays all have 64-byte elements");
  const uint32_t arrayBytes = params.boneCount * static_cast<uint32_t>(sizeof(Matrix));
  job.Reset();
  job.AddInput(&params, sizeof(params));
  const void* arrays[] = {params.current, params.previous, params.segments};
  for (const void* array : arrays) {
    if (array != nullptr) job.AddOutput(const_cast<void*>(array), arrayBytes);
  }
  job.sizeHint = kSizeHint;
  job.reservedZero = 0;
  job.run = &RunJobHarness<JobHarness_CalcSkeletonJob>;
}

void CalcSkeleton(const Matrix* current, const Matrix* previous, uint32_t boneCount, const SkeletonSegment* segments,
                  uint32_t animatedBoneCount, SkinningMatrixReceiver* output) {
  if (boneCount > kSkinningJobMaxBones) {
    FatalError("Skeleton has %u bones, more than the %u the skinning job holds\n", boneCount, kSkinningJobMaxBones);
  }
  if (boneCount < 2) return;  // bone 0 is never handed out
  const uint32_t animated = animatedBoneCount < boneCount ? animatedBoneCount : boneCount;

  alignas(16) Matrix currentSet[kSkinningJobMaxBones];
  alignas(16) Matrix previousSet[kSkinningJobMaxBones];
  Vector3 absolutePivot[kSkinningJobMaxBones];
  absolutePivot[0] = SegmentPivot(segments, 0);

  for (uint32_t bone = 1; bone < animated; ++bone) {
    Vector3 pivot = SegmentPivot(segments, bone);
    const int32_t parent = segments != nullptr ? segments[bone].parent : -1;
    // Only an earlier bone has its absolute pivot yet; anything else is treated as a root.
    if (parent >= 0 && static_cast<uint32_t>(parent) < bone) {
      const Vector3& base = absolutePivot[parent];
      pivot = Vector3{base.x + pivot.x, base.y + pivot.y, base.z + pivot.z, 0.0f};
    }
    absolutePivot[bone] = pivot;
    if (current != nullptr) SkinningMatrix(currentSet[bone], current[bone], pivot);
    if (previous != nullptr) SkinningMatrix(previousSet[bone], previous[bone], pivot);
  }
  for (uint32_t bone = animated > 1 ? animated : 1; bone < boneCount; ++bone) {
    currentSet[bone].SetIdentity();
    previousSet[bone].SetIdentity();
  }

  if (current != nullptr) output->SetCurrentMatrices(&currentSet[1], 1, boneCount - 1);
  if (previous != nullptr) output->SetPreviousMatrices(&previousSet[1], 1, boneCount - 1);
}

}  // namespace zyn

/*
 * Builds skinning matrices for bones 1 and up in local buffers and passes them to a receiver.
 * Setup packs the parameters and arrays into a job's blocks, the harness unpacks them in the same
 * order on the worker, and CalcSkinningMatrices does the work in one pass that relies on parents
 * coming before their children.
 */
#include "engine/core/skinning/CalcSkeletonJob.h"

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobHarness.h"

namespace zyn {
namespace {

// The skinning matrix of transform m for a bone whose absolute pivot is pivot: rows 0-2
// of m, row 3 the point -pivot transformed by m.
void SkinningMatrix(Matrix& out, const Matrix& m, const Vector3& pivot) {
  const Vector3 negated = {-pivot.x, -pivot.y, -pivot.z, 0.0f};
  // Moves the pivot to the origin before m applies: if m only translates by 5 along x and the
  // pivot is at x = 2, row 3 gets x = 3, and a vertex at the pivot lands at 5.
  const Vector3 row3 = TransformPoint(negated, m);
  out = m;
  out.m[3][0] = row3.x;
  out.m[3][1] = row3.y;
  out.m[3][2] = row3.z;
  out.m[3][3] = row3.w;
}

Vector3 SegmentPivot(const SkeletonSegment* segments, uint32_t segmentCount, uint32_t bone) {
  if (segments == nullptr || bone >= segmentCount) return Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  const float* pivot = segments[bone].pivot;
  return Vector3{pivot[0], pivot[1], pivot[2], 0.0f};
}

class JobHarness_CalcSkeletonJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto* params = static_cast<const CalcSkeletonJobParams*>(job_.GetInput(0).data);
    // Output blocks are found by position, and the previous transforms take a slot only when
    // present, so segments are at index 2 with them and 1 without. This must match the order of
    // the AddOutput calls in Setup.
    uint32_t output = 0;
    const Matrix* current = static_cast<const Matrix*>(job_.GetOutput(output++).data);
    const Matrix* previous =
        params->previousPresent != 0 ? static_cast<const Matrix*>(job_.GetOutput(output++).data) : nullptr;
    const JobBlock segments = job_.GetOutput(output);
    CalcSkinningMatrices(current, previous, params->boneCount,
                         params->segmentsPresent != 0 ? static_cast<const SkeletonSegment*>(segments.data) : nullptr,
                         segments.size / static_cast<uint32_t>(sizeof(SkeletonSegment)), params->animatedBoneCount,
                         params->output);
  }
};

}  // namespace

void CalcSkeletonJob::Setup(Job& job, const CalcSkeletonJobParams& params, const Matrix* current,
                            const Matrix* previous, const SkeletonSegment* segments, uint32_t segmentCount) {
  const uint32_t transformBytes = params.boneCount * static_cast<uint32_t>(sizeof(Matrix));
  job.Reset();
  job.AddInput(&params, sizeof(params));
  // The const is cast away only to fit the block's type; the job reads these arrays and does not
  // write them.
  job.AddOutput(const_cast<Matrix*>(current), transformBytes);
  if (params.previousPresent != 0) job.AddOutput(const_cast<Matrix*>(previous), transformBytes);
  job.AddOutput(const_cast<SkeletonSegment*>(segments), segmentCount * static_cast<uint32_t>(sizeof(SkeletonSegment)));
  job.sizeHint = kSizeHint;
  job.reservedZero = 0;
  job.run = &RunJobHarness<JobHarness_CalcSkeletonJob>;
}

void CalcSkinningMatrices(const Matrix* current, const Matrix* previous, uint32_t boneCount,
                          const SkeletonSegment* segments, uint32_t segmentCount, uint32_t animatedBoneCount,
                          SkinningMatrixReceiver* output) {
  // Must come before any bone is stored, because the local arrays below have exactly this many
  // entries.
  if (boneCount > kMaxSkeletonBones) {
    FatalError("Skeleton has %u bones, more than the %u the skinning job holds\n", boneCount, kMaxSkeletonBones);
  }
  // Also keeps boneCount - 1 from wrapping around when the count is 0.
  if (boneCount < 2) return;  // bone 0 is never handed out
  const uint32_t animated = animatedBoneCount < boneCount ? animatedBoneCount : boneCount;

  alignas(16) Matrix currentSet[kMaxSkeletonBones];
  alignas(16) Matrix previousSet[kMaxSkeletonBones];
  Vector3 absolutePivot[kMaxSkeletonBones];
  // Bone 0 gets no matrix, but its children still add its pivot to theirs.
  absolutePivot[0] = SegmentPivot(segments, segmentCount, 0);

  for (uint32_t bone = 1; bone < animated; ++bone) {
    Vector3 pivot = SegmentPivot(segments, segmentCount, bone);
    const int32_t parent = segments != nullptr && bone < segmentCount ? segments[bone].parent : -1;
    // Only an earlier bone has its absolute pivot yet; anything else is treated as a root.
    if (parent >= 0 && static_cast<uint32_t>(parent) < bone) {
      const Vector3& base = absolutePivot[parent];
      // Pivots add up along the chain: a parent at absolute y = 2 and a relative pivot of y = 1
      // give y = 3. The parent's entry already includes its own ancestors.
      pivot = Vector3{base.x + pivot.x, base.y + pivot.y, base.z + pivot.z, 0.0f};
    }
    absolutePivot[bone] = pivot;
    SkinningMatrix(currentSet[bone], current[bone], pivot);
    if (previous != nullptr) SkinningMatrix(previousSet[bone], previous[bone], pivot);
  }
  // Fills the bones without animation: with 5 bones and 3 animated, bones 1 and 2 were computed
  // and 3 and 4 become identity. Starting at 1 or above keeps bone 0 out when the animated count
  // is 0.
  for (uint32_t bone = animated > 1 ? animated : 1; bone < boneCount; ++bone) {
    currentSet[bone].SetIdentity();
    previousSet[bone].SetIdentity();
  }

  // The matrices live in this call's stack buffers, so the receiver must copy or finish with them
  // before returning. Element 0 of the passed array belongs to bone 1.
  output->SetCurrentMatrices(&currentSet[1], 1, boneCount - 1);
  if (previous != nullptr) output->SetPreviousMatrices(&previousSet[1], 1, boneCount - 1);
}

}  // namespace zyn

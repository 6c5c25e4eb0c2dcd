#pragma once
// Bone matrices straight from a model's bind pose: each bone's offset from the instance's
// placement, without the parent chain (used where a skeleton must have matrices before any
// animation runs).
//
//   zyn::InitSegmentMatricesFromBindPose(crate, *model);    // current and previous
//   zyn::ResetSegmentMatricesFromBindPose(crate, *model);   // the old pose becomes previous

namespace zyn {

class Instance;
struct ObjectModel;

/// Nothing for a frozen transform. Otherwise every bone i of the model (up to the matrix
/// count) gets T(bind offset i) x the instance's placement, in the current and the
/// previous matrices; the drawable is marked dirty.
void InitSegmentMatricesFromBindPose(Instance& instance, const ObjectModel& model);
/// Swaps the buffers first, then builds the current matrices the same way.
void ResetSegmentMatricesFromBindPose(Instance& instance, const ObjectModel& model);

}  // namespace zyn

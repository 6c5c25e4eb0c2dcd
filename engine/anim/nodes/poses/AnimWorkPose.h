#pragma once
// Where a node that changes its input's pose lets the input evaluate: straight into the
// record's slot, or into a temporary slot on the stack (weight 1, the record's ranges) that
// is added into the record's slot with the record's weight when the node is done.
//
//   zyn::AnimWorkPose work(record, record.pose->HoldsPose() || record.weight != 1.0f);
//   input->Evaluate(ctx, work.Record());
//   ChangeBones(work.Pose());
//   work.AddInto(record);

#include <cstdint>

#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

class AnimWorkPose {
 public:
  /// Bones a temporary slot can hold (an evaluate record's count is a byte).
  static constexpr uint32_t kMaxBones = 255;

  /// A temporary slot has as many bones as the record's slot (the record's count without
  /// one), so the add never reads past either.
  AnimWorkPose(const AnimEvaluateRecord& record, bool temporary);
  AnimWorkPose(const AnimWorkPose&) = delete;
  AnimWorkPose& operator=(const AnimWorkPose&) = delete;

  /// The record to evaluate the input with.
  const AnimEvaluateRecord& Record() const { return inner_; }
  /// The slot the input evaluated into.
  PoseSlot& Pose() const { return *inner_.pose; }
  bool IsTemporary() const { return inner_.pose == &temporary_; }
  /// With a temporary slot: adds it into the record's slot with its ranges and weight.
  void AddInto(const AnimEvaluateRecord& record);

 private:
  AnimEvaluateRecord inner_;
  PoseSlot temporary_;
  alignas(16) uint8_t memory_[PoseSlot::ExternalSize(kMaxBones)];
};

}  // namespace zyn

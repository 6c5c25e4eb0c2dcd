#pragma once
// The bone sets of objects and the game's bone groups: runs of bone ranges over which the
// per-bone parameters of a drawable are blended, each range weighted by its factor. A run
// ends at the first range whose bone numbers are negative. Object data and the game's data
// do not yet say where their tables lie, so the least table has no sets: every number is out
// of range.
//
//   const zyn::BoneRange* run = zyn::GetBoneGroupTable().ObjectBoneSet(*instance, 2);
//   for (; run != nullptr && !zyn::EndsBoneRun(*run); ++run) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One range of a run: its weight, then its first and last bone.
struct BoneRange {
  float factor;
  int16_t firstBone;
  int16_t lastBone;
};
static_assert(sizeof(BoneRange) == 8);

/// True for the range that ends a run.
inline bool EndsBoneRun(const BoneRange& range) { return range.firstBone < 0 || range.lastBone < 0; }

class BoneGroupTable {
 public:
  virtual ~BoneGroupTable() = default;
  /// The run of the instance's object's bone set `number`; null when out of range.
  virtual const BoneRange* ObjectBoneSet(const Instance& instance, int32_t number) = 0;
  /// The run of the game's bone group `number`; null when out of range.
  virtual const BoneRange* GameBoneGroup(int32_t number) = 0;
};

class LeastBoneGroupTable final : public BoneGroupTable {
 public:
  const BoneRange* ObjectBoneSet(const Instance&, int32_t) override { return nullptr; }
  const BoneRange* GameBoneGroup(int32_t) override { return nullptr; }
};

ServiceSlot<BoneGroupTable>& BoneGroupTableSlot();
inline BoneGroupTable& GetBoneGroupTable() { return BoneGroupTableSlot().Get(); }

}  // namespace zyn

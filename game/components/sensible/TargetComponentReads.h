#pragma once
// What the player's senses read of a candidate's target component: its entry for an
// alliance (the kind of target it is and three flags), its priority, whether it accepts an
// owner, its alliance tests and its target points. The target component's records are not
// kept yet: the least reads answer "no target component" (no entry, priority 0, every test
// false, no points). Tests replace it through ScopedService.
//
//   zyn::TargetEntry entry;
//   if (zyn::GetTargetComponentReads().FindEntry(*candidate, alliance, &entry) && entry.kind != 0) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A target component's entry for an alliance.
struct TargetEntry {
  int32_t kind = 0;          ///< 0: no target for that alliance
  uint8_t flags[3] = {};     ///< first, second and third flag
};

/// A target point of a candidate's object data: its first byte and its index.
struct TargetPointRecord {
  uint8_t firstByte = 0;
  int32_t index = -1;
};

class TargetComponentReads {
 public:
  virtual ~TargetComponentReads() = default;
  /// The entry for the alliance; false when the candidate has no target component.
  virtual bool FindEntry(Instance& candidate, int32_t alliance, TargetEntry* out) = 0;
  /// Its priority; 0 without a target component.
  virtual float Priority(Instance& candidate) = 0;
  /// Whether it accepts the owner as its targeter.
  virtual bool AcceptsOwner(Instance& candidate, Instance& owner) = 0;
  /// Its alliance test `test` (0, 1 or 2) for the alliance.
  virtual bool TestAlliance(Instance& candidate, int32_t alliance, uint32_t test) = 0;
  /// Its target points (only the first group with `firstGroupOnly`), at most `capacity`;
  /// the count written.
  virtual uint32_t TargetPoints(Instance& candidate, bool firstGroupOnly, TargetPointRecord* out,
                                uint32_t capacity) = 0;
};

class LeastTargetComponentReads final : public TargetComponentReads {
 public:
  bool FindEntry(Instance&, int32_t, TargetEntry*) override { return false; }
  float Priority(Instance&) override { return 0.0f; }
  bool AcceptsOwner(Instance&, Instance&) override { return false; }
  bool TestAlliance(Instance&, int32_t, uint32_t) override { return false; }
  uint32_t TargetPoints(Instance&, bool, TargetPointRecord*, uint32_t) override { return 0; }
};

ServiceSlot<TargetComponentReads>& TargetComponentReadsSlot();
inline TargetComponentReads& GetTargetComponentReads() { return TargetComponentReadsSlot().Get(); }

}  // namespace zyn

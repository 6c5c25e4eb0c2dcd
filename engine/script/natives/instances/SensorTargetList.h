#pragma once
// The targets a sensor poll walks, taken once and laid out for the walk: the coordinates in
// three plain arrays, the handles in a fourth. A sweep tests the positions against one
// sphere four at a time and lists, in walk order, only the targets a sensor has to look at:
// those inside its range and those of a slot it already counts as inside (which may leave).
// An instance is at most one target of a list.
//
//   zyn::SensorTargetList targets;
//   targets.Clear();
//   targets.Add(instance.handle, instance.position);
//   const uint32_t n = targets.Sweep(0, centre, rangeSquared, true, insideSlots);
//   for (uint32_t i = 0; i < n; ++i) Look(targets.Candidate(i));

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"  // InstanceHandle, kInstanceSlots
#include "engine/core/math/Vector.h"

namespace zyn {

/// True when the target lies within the squared range of the centre (no square root).
inline bool WithinRange(const Vector3& centre, const Vector3& target, float rangeSquared) {
  const float dx = target.x - centre.x;
  const float dy = target.y - centre.y;
  const float dz = target.z - centre.z;
  return rangeSquared >= dx * dx + dy * dy + dz * dz;
}

/// A set of instance slots, one bit each; slots out of range are never in it.
class SensorSlotSet {
 public:
  void Set(uint32_t slot) {
    if (slot < kInstanceSlots) words_[slot / kWordBits] |= Bit(slot);
  }
  void Reset(uint32_t slot) {
    if (slot < kInstanceSlots) words_[slot / kWordBits] &= ~Bit(slot);
  }
  bool Test(uint32_t slot) const { return slot < kInstanceSlots && (words_[slot / kWordBits] & Bit(slot)) != 0; }
  void Clear() {
    for (uint64_t& word : words_) word = 0;
  }
  /// Calls visit(slot) for each slot in the set, lowest first.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (uint32_t w = 0; w < kWords; ++w)
      for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        visit(w * kWordBits + static_cast<uint32_t>(__builtin_ctzll(bits)));
  }

 private:
  static constexpr uint32_t kWordBits = 64;
  static constexpr uint32_t kWords = (kInstanceSlots + kWordBits - 1) / kWordBits;
  static uint64_t Bit(uint32_t slot) { return uint64_t{1} << (slot % kWordBits); }

  uint64_t words_[kWords] = {};
};

class SensorTargetList {
 public:
  SensorTargetList();
  /// Empties the list, keeping its memory for the next frame.
  void Clear();
  void Add(const InstanceHandle& handle, const Vector3& position);
  uint32_t Count() const { return static_cast<uint32_t>(handles_.size()); }
  Vector3 PositionAt(uint32_t target) const { return {xs_[target], ys_[target], zs_[target], 0.0f}; }
  const InstanceHandle& HandleAt(uint32_t target) const { return handles_[target]; }

  /// Lists the targets from `from` on that lie within `rangeSquared` of `centre` (when
  /// `testable`) or whose slot is in `insideSlots`, in order; returns how many.
  uint32_t Sweep(uint32_t from, const Vector3& centre, float rangeSquared, bool testable,
                 const SensorSlotSet& insideSlots);
  /// The i-th target the last sweep listed.
  uint32_t Candidate(uint32_t i) const { return candidates_[i]; }

 private:
  /// Marks in marks_ the targets within range, four at a time.
  void MarkWithin(const Vector3& centre, float rangeSquared);

  std::vector<float> xs_, ys_, zs_;
  std::vector<InstanceHandle> handles_;
  std::vector<uint32_t> targetOfSlot_;  ///< per instance slot: its target, or none
  std::vector<uint64_t> marks_;         ///< one bit per target, set by a sweep
  std::vector<uint32_t> candidates_;
};

}  // namespace zyn

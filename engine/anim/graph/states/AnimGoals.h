#pragma once
// The nine anim goals an animated instance carries for its graph's conditions: each slot keeps
// its current goal, the one before it and when it last changed. Gameplay code names slots by goal
// type (0-8, and 19 and 20 for slots 1 and 2); readers also name the previous goals (9-17, and
// 21-23 for slots 0-2).
//
//   zyn::AnimGoals goals;                                  // every slot at its default
//   if (goals.Set(zyn::kAnimGoalState, zyn::AnimGoalStateId("Climb"), nowMs)) ...   // changed
//   uint32_t before = goals.Get(zyn::kAnimGoalState + zyn::kAnimGoalPreviousOffset);

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kAnimGoalSlots = 9;
/// Goal types of the slots gameplay code uses by name.
inline constexpr int32_t kAnimGoalMoveSet = 0;
inline constexpr int32_t kAnimGoalCluster = 1;
inline constexpr int32_t kAnimGoalState = 2;
/// Added to a slot's type, names the slot's previous goal when reading.
inline constexpr int32_t kAnimGoalPreviousOffset = 9;

/// Goal ids of the scopes gameplay code sets.
uint32_t AnimGoalMoveSetId(const char* name);
uint32_t AnimGoalClusterId(const char* name);
uint32_t AnimGoalStateId(const char* name);
uint32_t AnimGoalInteractId(const char* name);
uint32_t AnimGoalAdvertiseId(const char* name);

class AnimGoals {
 public:
  AnimGoals() { Reset(); }
  /// Current and previous goals back to the defaults, change times 0.
  void Reset();
  /// The current (or, by the reading types, previous) goal the type names.
  uint32_t Get(int32_t type) const;
  /// Makes `id` the slot's goal at `nowMs`; false (nothing changes) when it already is.
  bool Set(int32_t type, uint32_t id, uint32_t nowMs);
  /// When the slot's goal last changed.
  uint32_t ChangeTime(int32_t type) const { return changeTimes_[SlotOf(type)]; }
  /// The slot a goal type writes.
  static uint32_t SlotOf(int32_t type);

 private:
  uint32_t current_[kAnimGoalSlots];
  uint32_t previous_[kAnimGoalSlots];
  uint32_t changeTimes_[kAnimGoalSlots];
};

}  // namespace zyn

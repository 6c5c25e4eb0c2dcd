#pragma once
// The distances by which squad members join and keep their squad's formation. Settable, so
// that a level or a test can change them; tests restore what they change.
//
//   if (DistanceSquared(npc, squadObject) <= Squared(GetSquadMoveTuning().joinDistance)) ...

#include <cstdint>

struct SquadMoveTuning {
  /// Within this of its squad's object a member that strayed follows the squad again.
  float joinDistance = 600.0f;
  /// A formation move that ends within this of the slot has brought the member there.
  float inPlaceDistance = 200.0f;
  /// The radius the in-place test of a member in a fresh fight falls back on: the last
  /// positive squad-component radius any member brought to it.
  float lastSlotRadius = 100.0f;
};

SquadMoveTuning& GetSquadMoveTuning();

/// A squad move is stuck once the stuck test over this many seconds gives a reason for longer
/// than the grace.
inline constexpr float kSquadMoveStuckSeconds = 1.5f;
inline constexpr uint32_t kSquadMoveStuckGraceMs = 500;

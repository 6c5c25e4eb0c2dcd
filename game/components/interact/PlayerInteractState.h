#pragma once
// The player's side of interaction as the interact and loot code reads and writes it: the
// slot-state table of its control inputs, the busy and suspend bytes, the earliest time of its
// next interaction and the profile counters looting raises. The player object keeps one; the
// gameplay components reach it through the player neighbour.
//
//   zyn::PlayerInteractState* state = zyn::GetPlayerNeighbour().InteractStateOf(*player);
//   if (state != nullptr && state->SlotState(profile.slot) & zyn::PlayerInteractState::kSlotUsable) ...

#include <cstdint>

namespace zyn {

struct PlayerInteractState {
  /// Entries of the slot-state table; a profile naming one beyond it is never offered.
  static constexpr uint32_t kSlotStates = 64;
  /// Bits of a slot state: the input may start an interaction; it is pressed now.
  static constexpr uint8_t kSlotUsable = 1u << 1;
  static constexpr uint8_t kSlotPressed = 1u << 2;

  /// The state of a slot; 0 for a slot outside the table.
  uint8_t SlotState(int32_t slot) const {
    return slot >= 0 && static_cast<uint32_t>(slot) < kSlotStates ? slotStates[slot] : 0;
  }

  uint8_t slotStates[kSlotStates] = {};
  uint8_t busy = 0;        ///< an interaction runs: busy-gated profiles are refused
  uint8_t suspended = 0;   ///< candidates are gathered and volume events raised, nothing is picked
  uint32_t nextInteractMs = 0;  ///< game time before which no interaction begins
  bool hasProfile = false;      ///< a player profile is loaded (its counters below count)
  uint32_t emptiedContainers = 0;
  uint32_t collectedArrows = 0;
  bool profileChanged = false;
};

}  // namespace zyn

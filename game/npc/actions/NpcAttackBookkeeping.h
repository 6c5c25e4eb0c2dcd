#pragma once
// What an NPC keeps of its own close-combat attacks between actions: whether a strike is under
// way and may be interrupted, whether it wants to attack, its lunge, when it may next use a
// melee attack outside its cooldown moves, and the melee moves switched off for it alone.

#include <cstdint>

struct NpcAttackBookkeeping {
  bool attacking = false;       ///< an attack has begun its strikes
  bool attackReleased = false;  ///< ... and may be interrupted again
  bool wantsToAttack = false;
  bool lunge = false;           ///< the melee system steers a lunge
  uint32_t meleeRetryTime = 0;  ///< game milliseconds; before it only cooldown moves serve
  /// Melee moves disabled for this NPC, by move index (bit i: move i), beside each move's own
  /// disabled bit in the kind's data, which every NPC of the kind shares.
  uint64_t disabledMoves = 0;
};

#pragma once
// What an NPC keeps of its own close-combat attacks between actions: whether a strike is under
// way and may be interrupted, whether it wants to attack, its lunge, when it may next use a
// melee attack outside its cooldown moves or seize again, when its last attack ended, the melee
// move it played last, and the melee moves switched off for it alone. The behaviour flags that
// level logic and the squad set on it (melee off, chase limit, approach style, charging) start
// clear.

#include <cstdint>

struct NpcAttackBookkeeping {
  static constexpr int32_t kNoMove = -1;
  bool attacking = false;       ///< an attack has begun its strikes
  bool attackReleased = false;  ///< ... and may be interrupted again
  bool wantsToAttack = false;
  bool lunge = false;           ///< the melee system steers a lunge
  bool charging = false;        ///< a charge request runs
  bool meleeDisabled = false;   ///< no melee attack is planned
  bool chaseLimited = false;    ///< the melee chase limit applies
  bool approachStyle = false;   ///< the melee approach may run (melee flag bit 1)
  bool seizeDisabled = false;   ///< no normal seize is planned
  bool heroicAttack = false;    ///< a heroic attack has marked the NPC
  bool hasAttacked = false;     ///< `lastAttackEnd` holds a time
  uint32_t meleeRetryTime = 0;  ///< game milliseconds; before it only cooldown moves serve
  uint32_t seizeRetryTime = 0;  ///< game milliseconds
  uint32_t lastAttackEnd = 0;   ///< game milliseconds
  int32_t lastAttackType = -1;
  int32_t currentMeleeMove = kNoMove;  ///< kept across attacks
  /// 1 keeps the attacks from swapping weapons; the heroic attack holds it at 2 while it has
  /// moved the NPC's weapons around.
  int32_t weaponSwapLock = 0;
  /// Melee moves disabled for this NPC, by move index (bit i: move i), beside each move's own
  /// disabled bit in the kind's data, which every NPC of the kind shares.
  uint64_t disabledMoves = 0;
};
